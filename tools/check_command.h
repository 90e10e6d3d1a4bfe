#pragma once

#include <string>

// jokes-collect --check FILE: what runs of jokes would do with the
// collection in FILE ("-": standard input), printed on standard output.
// Returns the exit status: 0 when it is sound, 1 when some runs would end
// with code 100 or a byte would act on the screen, or FILE cannot be read,
// else EXIT_NEVER_FIRST when some joke never comes first.
int check_command(const std::string& file_name);
