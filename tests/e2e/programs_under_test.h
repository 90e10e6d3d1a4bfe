#pragma once

// The programs the end-to-end tests run: the Linux build's, or the Windows
// build's under Wine. Each test program names its own in a source its build
// generates (jokes_name_programs in tests/CMakeLists.txt), so that the
// harness is built once for all of them.
extern const char* const JOKES_PROGRAM;
extern const char* const JOKES_COLLECT_PROGRAM;
