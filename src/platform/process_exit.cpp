#include "platform/process_exit.h"

#include <unistd.h>

#include "platform/terminal_settings.h"

void end_process(int status) {
  restore_terminal_settings();
  ::_exit(status);
}
