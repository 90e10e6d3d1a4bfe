#pragma once

#include <cstddef>
#include <cstdint>

// How a folder of descriptions is laid out: under the name's first letter
// ("x/xterm"), or, on systems whose file names ignore case, under that
// letter's code in hexadecimal ("78/xterm"). A system's library uses one.
enum class FolderLayout : std::uint8_t { FIRST_LETTER, HEX_CODE };

// The system's side of the search: the folder an empty entry of
// TERMINFO_DIRS stands for, the ":"-separated folders searched last, and the
// layout of every folder.
struct DescriptionDatabase {
  const char* local_folder;
  const char* system_folders;
  FolderLayout layout;
};
extern const DescriptionDatabase SYSTEM_DATABASE;

// Whether the terminal named by TERM takes the ANSI control sequences the
// console writer sends (ESC D, a rendition in CSI ... m). Its description
// decides, looked up where the terminal library looks: one whose cursor
// motion starts with a CSI does; one with another cursor motion (the VT52's
// ESC Y) or none (a glass terminal) does not. A damaged description is
// passed by, as the library passes it. Where no description is found, the
// name decides: not set, "dumb" and its variants ("dumb-emacs-ansi", an
// editor buffer that shows colours but moves no cursor) and the VT52 do
// not; any other name counts as ANSI, as nearly every terminal in use is.
bool takes_ansi_sequences(const char* term, const DescriptionDatabase& database = SYSTEM_DATABASE);

// What a compiled description (the bytes of its file) says of the terminal.
enum class Description : std::uint8_t {
  UNREADABLE,  // not a compiled description, or a damaged one: the search goes on
  ANSI,        // its cursor motion starts with a CSI
  OTHER        // another cursor motion, or none
};
Description read_description(const std::uint8_t* bytes, std::size_t size);
