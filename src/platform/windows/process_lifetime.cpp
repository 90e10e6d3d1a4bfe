#include "platform/windows/process_lifetime.h"

#include <windows.h>

#include <atomic>

#include "failure_report.h"

namespace {

// Globals, because the control handler's thread may need them at any moment.
BreakFlag the_break_flag;
HANDLE run_console = nullptr;
DWORD saved_mode = 0;
WORD saved_attributes = 0;
// Set once the saved settings hold what the console had, and before it is
// changed; cleared by whichever thread puts them back first.
std::atomic<bool> settings_changed = false;
// The failure report's code once the report is being written: from then on
// it is the status, whatever the console's events.
std::atomic<int> report_code = -1;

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
  const int code = report_code.load();
  end_process(code >= 0 ? code : FAILURE_INTERRUPTED);
}

}  // namespace

void install_break_handler() {
  // A parent that ignores Ctrl-C (start /b, say) passes that on to us; the
  // break key is to work all the same.
  SetConsoleCtrlHandler(nullptr, FALSE);
  SetConsoleCtrlHandler(on_console_event, TRUE);
}

BreakFlag& break_flag() {
  return the_break_flag;
}

void set_up_terminal(void* console) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  DWORD mode = 0;
  if (!GetConsoleScreenBufferInfo(console, &info) || !GetConsoleMode(console, &mode)) {
    return;
  }
  run_console = console;
  saved_mode = mode;
  saved_attributes = info.wAttributes;
  settings_changed = true;
  SetConsoleMode(console, mode & ~static_cast<DWORD>(ENABLE_WRAP_AT_EOL_OUTPUT));
  SetConsoleTextAttribute(console, info.wAttributes & static_cast<WORD>(~BACKGROUND_INTENSITY));
}

void send_to_standard_output(const char* bytes, std::size_t length) {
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

void stop_with_failure(FailureCode code, CheckLocation location) {
  // The report is the console's own text: it wraps as the console does.
  restore_console();
  char report[FAILURE_REPORT_SIZE];
  format_failure_report(code, location, report);
  report_code = code;
  // If it cannot be written, the exit status still says it.
  send_to_standard_output(report, sizeof report);
  end_process(code);
}

void end_process(int status) {
  restore_console();
  ExitProcess(static_cast<UINT>(status));
}
