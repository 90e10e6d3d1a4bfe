#include "output_file.h"

#include <cerrno>

#include "collect_options.h"
#include "output_target.h"
#include "tool_messages.h"

bool write_output(const std::string& name, bool replace, const std::string& bytes) {
  if (name == STANDARD_STREAM) {
    const int error = write_standard_output(bytes);
    if (error != 0) {
      complain("standard output", error);
    }
    return error == 0;
  }
  const int error = write_file(name, replace, bytes);
  if (error == EEXIST && !replace) {
    complain(name + " already exists; use --force to replace it");
  } else if (error != 0) {
    complain(name, error);
  }
  return error == 0;
}
