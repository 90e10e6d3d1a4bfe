#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// A folder of its own for one test, removed afterwards.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  void write(const std::string& name, const std::string& bytes, mode_t mode = 0666) const;
  std::string read(const std::string& name) const;

 private:
  std::string path_;
};

// A copy of a built program in the test's folder, where an unprivileged user
// can run it even when the build tree is closed to others.
std::string runnable_copy(const TempDir& dir, const std::string& program);

// Runs a tool of the system (by its path) to its end: whether it succeeded.
bool tool_succeeds(const std::vector<std::string>& command);

// The libfaketime library, or empty when it is not installed.
std::string faketime_library();

// A folder for LOCPATH holding the locale ru_RU in the given character set
// (named ru_RU.CHARSET), made once for the whole suite by localedef, as a
// user's system would have it installed; empty if localedef could not.
const std::string& russian_locales(const std::string& charset);
