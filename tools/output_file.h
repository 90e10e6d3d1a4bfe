#pragma once

#include <string>

// Writes the collection to the file name, or to standard output for "-". The
// file is written as a temporary file in its folder (on Linux an unnamed one)
// and named only once it is complete, so neither a failure nor a kill leaves
// a piece of it behind.
// An existing file is replaced only with replace; without, it is left as it
// is, even one that appeared while the collection was being made. False,
// after saying why on standard error, if nothing was written.
bool write_output(const std::string& name, bool replace, const std::string& bytes);
