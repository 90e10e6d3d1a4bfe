#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the host tells of the output's name before anything is written to it
// (posix/output_inspect.cpp, windows/output_inspect.cpp).

// What a name holds, as far as writing a collection to it goes: only a
// regular file, or nothing, may become the collection.
enum class TargetKind : std::uint8_t { NOTHING, REGULAR, FOLDER, DEVICE, PIPE, LOCAL_SOCKET, LINK };

// A file itself, whatever names lead to it: two names with one identity
// are the same file.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t file = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The name itself, not what a symbolic link leads to; error is 0 or the
// error number it cannot be looked at with (not "no such file": that is
// NOTHING).
struct TargetState {
  int error = 0;
  TargetKind kind = TargetKind::NOTHING;
  FileIdentity identity;
};
inline TargetState target_unknown(int error) {
  TargetState state;
  state.error = error;
  return state;
}
TargetState target_state(const std::string& name);

// The file an input name leads to ("-": standard input); false if none.
bool input_identity(const std::string& name, FileIdentity& identity);

// The file standard output writes to, when that is a file on disk (as after
// ">> file"); false for a terminal, a pipe or nothing.
bool standard_output_identity(FileIdentity& identity);

// The folder a new file of that name goes into ("." for a bare name).
std::string output_folder(const std::string& name);

// Whether that folder refuses this process a new file, so that a refused
// write is the folder's fault, not the file's (on Windows, where a file in
// use refuses its replacement as well, never said).
bool folder_refuses_new_files(const std::string& name);

// The staging files beside the output that a killed run left (none of a
// process still running), as paths like the output's.
std::vector<std::string> leftover_stagings(const std::string& output);
