/*
 * Loops over write(), which may take fewer bytes than asked.
 */
#include "platform/send_all.h"

#include <unistd.h>

#include "platform/interrupted_call.h"

void send_all(int fd, const char* bytes, std::size_t length) {
  while (length > 0) {
    const ssize_t written = retry_interrupted([&] { return ::write(fd, bytes, length); });
    // Zero ends the loop too, or it could repeat without progress.
    if (written <= 0) {
      return;
    }
    bytes += written;
    length -= static_cast<std::size_t>(written);
  }
}
