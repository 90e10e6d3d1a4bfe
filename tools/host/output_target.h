#pragma once

#include <string>

// How the host writes a collection, each returning 0 or the error number
// (errno's, whatever the host): all the bytes to standard output; or to
// the file name, through a temporary file in its folder that takes the name
// only once complete, an existing file replaced only with replace (EEXIST
// if it exists without). Neither a failure nor an interruption leaves the
// temporary file behind. posix/output_target.cpp and windows/output_target.cpp
// hold the two hosts' ways.
int write_all_to_standard_output(const std::string& bytes);
int write_file(const std::string& name, bool replace, const std::string& bytes);
