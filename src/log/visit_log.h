#pragma once

#include "platform/clock.h"
#include "platform/file_system.h"
#include "stop.h"

inline constexpr char LOG_FILE_NAME[] = "log";

// Appends one visit record to the existing file "log". Runs started at the
// same moment take turns, and a record that does not reach the file whole is
// taken back out, so the log only ever grows by whole lines.
Stop log_visit(FileSystem& files, Clock& clock);
