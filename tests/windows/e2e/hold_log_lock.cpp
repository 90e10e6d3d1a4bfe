// A run held up by another: holds the log's lock, starts the program named
// on its command line (a Linux path, reached through Wine's Z: drive) on
// the same console, and once the program has taken the console over (its
// break handler is in place and the log comes next) presses Ctrl-C on that
// console. Then it lets the log go, and ends with the program's status.

#include <windows.h>

#include <string>

namespace {

constexpr DWORD POLL_MS = 5;
constexpr DWORD TAKE_OVER_LIMIT_MS = 20000;
// The break reaches the program on a thread of its own: time for it to land
// before the log is let go.
constexpr DWORD BREAK_LANDS_MS = 500;

std::wstring windows_path(const char* linux_path) {
  std::wstring path = L"Z:";
  for (const char* c = linux_path; *c != '\0'; ++c) {
    path += *c == '/' ? L'\\' : static_cast<wchar_t>(*c);
  }
  return path;
}

bool console_wraps(HANDLE console) {
  DWORD mode = 0;
  return GetConsoleMode(console, &mode) && (mode & ENABLE_WRAP_AT_EOL_OUTPUT) != 0;
}

BOOL WINAPI take_no_break(DWORD /*event*/) {
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    return 126;
  }
  // The break is the program's, not ours. A handler of our own, not the
  // ignoring that a child would inherit.
  SetConsoleCtrlHandler(take_no_break, TRUE);
  HANDLE log = CreateFileW(L"log", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_EXISTING, 0, nullptr);
  OVERLAPPED whole{};
  if (log == INVALID_HANDLE_VALUE ||
      !LockFileEx(log, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole)) {
    return 125;
  }
  HANDLE console =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  std::wstring command = L"\"" + windows_path(argv[1]) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION program{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &program)) {
    return 124;
  }
  for (DWORD waited = 0; console_wraps(console) && waited < TAKE_OVER_LIMIT_MS; waited += POLL_MS) {
    Sleep(POLL_MS);
  }
  GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
  Sleep(BREAK_LANDS_MS);
  UnlockFileEx(log, 0, MAXDWORD, MAXDWORD, &whole);
  CloseHandle(log);
  WaitForSingleObject(program.hProcess, INFINITE);
  DWORD status = 0;
  GetExitCodeProcess(program.hProcess, &status);
  return static_cast<int>(status);
}
