#pragma once

#include <string>
#include <vector>

// Whether the collection may be written to the output name (true for "-",
// standard output), said before the inputs are read: only a new name or,
// with replace, an existing regular file that is none of the inputs ("-":
// standard input); never a folder, a device, a named pipe, a socket or a
// symbolic link, which are left as they are, --force or not. Staging files
// a killed run left beside the output are named. False, after saying why on
// standard error, if it may not.
// quiet (-q) keeps the staging files' warning back.
struct OutputChoice {
  bool replace = false;  // --force
  bool quiet = false;
};
bool output_allowed(const std::string& name, OutputChoice choice,
                    const std::vector<std::string>& inputs);

// Writes the collection to the file name, or to standard output for "-". The
// file is written as a temporary file in its folder (on Linux an unnamed one)
// and named only once it is complete, so neither a failure nor a kill leaves
// a piece of it behind. A folder that cannot take a new file is named as
// what is at fault.
// An existing file is replaced only with replace; without, it is left as it
// is, even one that appeared while the collection was being made; and only a
// regular file is. False, after saying why on standard error, if nothing was
// written.
bool write_output(const std::string& name, bool replace, const std::string& bytes);
