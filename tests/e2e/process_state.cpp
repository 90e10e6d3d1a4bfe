/*
 * Reads a process's state as text from /proc, anew on each call, so that a process already gone
 * gives false or -1 rather than an error.
 */
#include "process_state.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

namespace {

std::string proc_file(pid_t pid, const std::string& name) {
  return "/proc/" + std::to_string(pid) + "/" + name;
}

bool is_asleep(pid_t pid) {
  std::ifstream in(proc_file(pid, "stat"));
  const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t after_name = stat.rfind(')');
  // The name in parentheses may itself hold a ')', so the state is looked for after the last one:
  // "412 (a) b) S 1" counts as asleep.
  return after_name != std::string::npos && stat.compare(after_name, 3, ") S") == 0;
}

}  // namespace

bool is_in_syscall(pid_t pid, long syscall_number) {
  std::ifstream in(proc_file(pid, "syscall"));
  std::string first;
  in >> first;
  return first == std::to_string(syscall_number);
}

bool is_asleep_in(pid_t pid, long syscall_number) {
  return is_asleep(pid) && is_in_syscall(pid, syscall_number);
}

void wait_until_asleep_in(pid_t pid, long syscall_number) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Passing the deadline returns just as success does; the caller is not told which.
  while (!is_asleep_in(pid, syscall_number) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::yield();
  }
}

// /proc/locks names each lock's holder.
bool holds_a_lock(pid_t pid) {
  std::ifstream in("/proc/locks");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string number, kind, advisory, mode;
    pid_t holder = 0;
    // A waiter's line has "->" as its second field, so the holder is read from "WRITE", which
    // fails, and the waiter is not counted.
    if (fields >> number >> kind >> advisory >> mode >> holder && holder == pid) {
      return true;
    }
  }
  return false;
}

pid_t first_child_of(pid_t pid) {
  std::ifstream in(proc_file(pid, "task/" + std::to_string(pid) + "/children"));
  pid_t child = -1;
  in >> child;
  return child;
}
