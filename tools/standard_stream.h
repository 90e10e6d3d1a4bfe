#pragma once

// The name that stands for standard input among the inputs, and for
// standard output as the output.
inline constexpr const char* STANDARD_STREAM = "-";
