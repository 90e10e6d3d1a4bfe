#pragma once

#include <cerrno>

// A system call that a signal interrupted. If the break key caused it, the
// run ends at once with status 255 (the stuck call is how the user gets out);
// otherwise the caller simply repeats the call. Call only when errno is EINTR.
void on_interrupted_call();

// Makes a system call, repeating it when a signal other than the break key
// interrupted it; returns its result.
template <typename Call>
auto retry_interrupted(Call call) {
  for (;;) {
    auto result = call();
    if (result != -1 || errno != EINTR) {
      return result;
    }
    on_interrupted_call();
  }
}
