#include "platform/process_lifetime.h"

#include <windows.h>

#include <atomic>

#include "platform/failure_code.h"

// The process's lifetime on Windows (platform/process_lifetime.h): the
// console's control events and the break flag, the console's settings
// changed for the run and put back, and every way the process ends. Nothing
// else calls SetConsoleCtrlHandler, SetConsoleMode or ExitProcess.

namespace {

// Globals, because the control handler's thread may need them at any moment.
BreakFlag the_break_flag;
HANDLE run_console = nullptr;
DWORD saved_mode = 0;
WORD saved_attributes = 0;
// Set once the saved settings hold what the console had, and before it is
// changed; cleared by whichever thread puts them back first.
std::atomic<bool> settings_changed = false;
// The status once the last output is being written: from then on it is the
// status, whatever the console's events.
std::atomic<int> settled_status = -1;

void restore_console() {
  if (settings_changed.exchange(false)) {
    SetConsoleMode(run_console, saved_mode);
    SetConsoleTextAttribute(run_console, saved_attributes);
  }
}

BOOL WINAPI on_console_event(DWORD event) {
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
    the_break_flag.raised = 1;
    return TRUE;
  }
  // The window is closing, or the session ends: the system would end the
  // process moments later with a status of its own.
  const int status = settled_status.load();
  end_process(status >= 0 ? status : FAILURE_BREAK);
}

}  // namespace

void start_process() {
  // A parent that ignores Ctrl-C (start /b, say) passes that on to us; the
  // break key is to work all the same.
  SetConsoleCtrlHandler(nullptr, FALSE);
  SetConsoleCtrlHandler(on_console_event, TRUE);
}

BreakFlag& break_flag() {
  return the_break_flag;
}

void set_up_terminal(TerminalHandle terminal) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  DWORD mode = 0;
  if (!GetConsoleScreenBufferInfo(terminal, &info) || !GetConsoleMode(terminal, &mode)) {
    return;
  }
  run_console = terminal;
  saved_mode = mode;
  saved_attributes = info.wAttributes;
  settings_changed = true;
  SetConsoleMode(terminal, mode & ~static_cast<DWORD>(ENABLE_WRAP_AT_EOL_OUTPUT));
  SetConsoleTextAttribute(terminal, info.wAttributes & static_cast<WORD>(~BACKGROUND_INTENSITY));
}

void write_standard_output(const char* bytes, std::size_t length) {
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  while (length > 0) {
    DWORD written = 0;
    if (out == nullptr || out == INVALID_HANDLE_VALUE ||
        !WriteFile(out, bytes, static_cast<DWORD>(length), &written, nullptr) || written == 0) {
      return;
    }
    bytes += written;
    length -= written;
  }
}

void end_process_with_output(int status, const char* bytes, std::size_t length) {
  // The output is the console's own text: it wraps as the console does.
  restore_console();
  settled_status = status;
  // If it cannot be written, the exit status still says it.
  write_standard_output(bytes, length);
  end_process(status);
}

void end_process(int status) {
  restore_console();
  ExitProcess(static_cast<UINT>(status));
}
