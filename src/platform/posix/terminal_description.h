#pragma once

#include <cstddef>
#include <cstdint>

// Whether the terminal named by TERM takes the ANSI control sequences the
// console writer sends (ESC D, a rendition in CSI ... m). Not set, "dumb"
// and its variants ("dumb-emacs-ansi", an editor buffer that shows colours
// but moves no cursor) and the VT52 (where ESC D moves left) do not. The
// common families (xterm, screen, tmux, linux, ...) do, decided by the name
// alone, whatever their description says; any other name is looked up in
// the terminal description database where the terminal library looks: a
// description whose cursor motion does not start with a CSI, or that has
// none (a glass terminal), does not. A name the database does not know
// counts as ANSI, as nearly every terminal in use is.
bool takes_ansi_sequences(const char* term);

// What a compiled description (the bytes of its file) says of the terminal.
enum class Description : std::uint8_t {
  UNREADABLE,  // not a compiled description at all: the search goes on
  ANSI,        // its cursor motion starts with a CSI
  OTHER        // no cursor motion, another kind, or a damaged entry
};
Description read_description(const std::uint8_t* bytes, std::size_t size);
