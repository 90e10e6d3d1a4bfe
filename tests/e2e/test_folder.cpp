/*
 * Gives tests a scratch folder that lives as long as its TempDir, and readies what program runs
 * need from the system. Tools run in a child process and are judged by exit status alone. The
 * locale folder outlives single tests: it is one static TempDir, removed at process exit.
 */
#include "test_folder.h"

#include <glob.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

TempDir::TempDir() {
  // mkdtemp overwrites the X's in place, so the pattern must be a writable string.
  std::string pattern = (std::filesystem::temp_directory_path() / "jokes-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("mkdtemp");
  }
  path_ = pattern;
  ::chmod(path_.c_str(), 0777);  // an unprivileged run must be able to enter it
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void TempDir::write(const std::string& name, const std::string& bytes, mode_t mode) const {
  // The temporary stream closes with this statement, before chmod sets the mode free of the umask.
  std::ofstream(file(name), std::ios::binary) << bytes;
  ::chmod(file(name).c_str(), mode);
}

std::string TempDir::read(const std::string& name) const {
  std::ifstream in(file(name), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string runnable_copy(const TempDir& dir, const std::string& program) {
  const std::string copy =
      dir.file(".program-" + std::filesystem::path(program).filename().string());
  std::filesystem::copy_file(program, copy, std::filesystem::copy_options::overwrite_existing);
  ::chmod(copy.c_str(), 0755);
  return copy;
}

std::string faketime_library() {
  glob_t found{};
  std::string path;
  if (::glob("/usr/lib/*/faketime/libfaketime.so.1", 0, nullptr, &found) == 0 &&
      found.gl_pathc > 0) {
    path = found.gl_pathv[0];
  }
  ::globfree(&found);
  return path;
}

bool tool_succeeds(const std::vector<std::string>& command) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    std::vector<char*> argv;
    for (const std::string& word : command) {
      argv.push_back(const_cast<char*>(word.c_str()));
    }
    // execv needs the closing null and returns only on failure; _exit then skips the inherited
    // static destructors, which could delete the parent's locale folder.
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

const std::string& russian_locales(const std::string& charset) {
  static TempDir folder;
  static std::map<std::string, std::string> made;
  if (const auto found = made.find(charset); found != made.end()) {
    return found->second;
  }
  const bool done = tool_succeeds(
      {"/usr/bin/localedef", "-i", "ru_RU", "-f", charset, folder.file("ru_RU." + charset)});
  // A failure is stored too, as an empty string, so localedef runs once per charset.
  return made[charset] = done ? folder.path() : std::string();
}
