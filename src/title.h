#pragma once

#include "platform/console_writer.h"
#include "stop.h"

// " -= Анекдоты =-" in code page 866.
inline constexpr std::uint8_t TITLE[] = {0x20, 0x2D, 0x3D, 0x20, 0x80, 0xAD, 0xA5, 0xAA,
                                         0xA4, 0xAE, 0xE2, 0xEB, 0x20, 0x3D, 0x2D};

// The title line, then an empty line.
Stop show_title(ConsoleWriter& writer);
