/*
 * Leaves through _exit, so destructors and atexit handlers do not run.
 */
#include "platform/process_exit.h"

#include <unistd.h>

#include "platform/terminal_settings.h"

void end_process(int status) {
  // Before the restore, which clears the flag this call checks first.
  take_late_cursor_report();
  restore_terminal_settings();
  ::_exit(status);
}

void end_process_now(int status) {
  restore_terminal_settings();
  ::_exit(status);
}
