#include "output_file.h"

#include <cerrno>
#include <cstring>

#include "host/output_inspect.h"
#include "host/output_target.h"
#include "host/translation.h"
#include "standard_stream.h"
#include "tool_messages.h"

namespace {

// What the name holds, where that is not a file to write a collection to.
const char* other_than_file(TargetKind kind) {
  switch (kind) {
    case TargetKind::DEVICE:
      return translated("a device");
    case TargetKind::PIPE:
      return translated("a named pipe");
    case TargetKind::LOCAL_SOCKET:
      return translated("a socket");
    case TargetKind::LINK:
      return translated("a symbolic link");
    default:
      return nullptr;
  }
}

// Says why the output may not take the collection, if it may not: what it
// is, and no word of --force, which would change nothing.
bool refused(const std::string& name, const TargetState& target) {
  if (target.error != 0) {
    complain(name, target.error);
    return true;
  }
  if (target.kind == TargetKind::FOLDER) {
    complain(name, EISDIR);
    return true;
  }
  if (const char* what = other_than_file(target.kind); what != nullptr) {
    const bool link = target.kind == TargetKind::LINK;
    complain(formatted(translated("%s is %s, not a regular file:\nit is left as it is%s"),
                       name.c_str(), what, link ? translated(";\nname the file it leads to") : ""));
    return true;
  }
  return false;
}

void complain_also_input(const std::string& name) {
  complain(formatted(translated("%s is also an input:\nwrite the collection to another file"),
                     name.c_str()));
}

void complain_exists(const std::string& name) {
  complain(formatted(translated("%s already exists; use --force to replace it"), name.c_str()));
}

bool is_an_input(const FileIdentity& output, const std::vector<std::string>& inputs) {
  for (const std::string& input : inputs) {
    FileIdentity identity;
    if (input_identity(input, identity) && identity == output) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool output_allowed(const std::string& name, OutputChoice choice,
                    const std::vector<std::string>& inputs) {
  if (name == STANDARD_STREAM) {
    // "-o - >> in.txt" would grow the input with copies of itself.
    FileIdentity output;
    if (standard_output_identity(output) && is_an_input(output, inputs)) {
      complain_also_input(translated("standard output"));
      return false;
    }
    return true;
  }
  const TargetState target = target_state(name);
  if (refused(name, target)) {
    return false;
  }
  if (target.kind == TargetKind::REGULAR) {
    if (is_an_input(target.identity, inputs)) {
      complain_also_input(name);
      return false;
    }
    if (!choice.replace) {
      complain_exists(name);
      return false;
    }
  }
  for (const std::string& left :
       choice.quiet ? std::vector<std::string>{} : leftover_stagings(name)) {
    complain(formatted(
        translated("warning: %s is a collection\na killed run left unfinished; remove it"),
        left.c_str()));
  }
  return true;
}

bool write_output(const std::string& name, bool replace, const std::string& bytes) {
  if (name == STANDARD_STREAM) {
    const int error = write_all_to_standard_output(bytes);
    if (error != 0) {
      complain(translated("standard output"), error);
    }
    return error == 0;
  }
  // Looked at again: the inputs may have been read for long.
  if (refused(name, target_state(name))) {
    return false;
  }
  const int error = write_file(name, replace, bytes);
  if (error == EEXIST && !replace) {
    // What appeared meanwhile: a link, say, which --force would not replace.
    if (!refused(name, target_state(name))) {
      complain_exists(name);
    }
  } else if (error == EACCES && folder_refuses_new_files(name)) {
    // The file is made new beside the old; the folder is what refuses it.
    complain(formatted(translated("the folder %s cannot take a new file (%s):\n%s"),
                       output_folder(name).c_str(), name.c_str(), std::strerror(error)));
  } else if (error != 0) {
    complain(name, error);
  }
  return error == 0;
}
