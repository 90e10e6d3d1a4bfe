#pragma once

#include <cstdint>

#include "excerpt/excerpt_rows.h"
#include "platform/break_flag.h"
#include "platform/clock.h"
#include "platform/console_writer.h"
#include "platform/file_system.h"
#include "stop.h"

inline constexpr char JOKE_FILE_NAME[] = "anech.txt";

// Jumps to a random place in "anech.txt", finds the next joke number and
// draws it and what follows, EXCERPT_CR_LIMIT lines, then a line end and
// "...". The break key pressed during one of its file operations stops it
// at that operation's check, the break still pending for the run's end to
// take.
Stop show_excerpt(FileSystem& files, Clock& clock, ConsoleWriter& writer,
                  const BreakFlag& break_flag);
