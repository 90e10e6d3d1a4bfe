#pragma once

// A system call that a signal interrupted. If the break key caused it, the
// run ends at once with status 255 (the stuck call is how the user gets out);
// otherwise the caller simply repeats the call. Call only when errno is EINTR.
void on_interrupted_call();
