#pragma once

#include <string>

// The name a collection is written under until it is complete, beside the
// output: "NAME.jokes-collect-PROCESS-ATTEMPT.tmp", so that a file a killed
// run leaves says what it is. The output's own name is shortened in it as
// far as needed for the whole to fit a folder entry whenever the output's
// name fits one.
std::string staging_name(const std::string& output, unsigned long process, unsigned attempt);

// Whether path (a name in the output's folder, given with the folder as the
// output is) is one of the output's staging names; if so, the process that
// made it.
bool is_staging_name(const std::string& output, const std::string& path, unsigned long& process);
