#pragma once

// Whether the terminal named by TERM takes the ANSI control sequences the
// console writer sends (ESC D, a rendition in CSI ... m). Not set, "dumb"
// and its variants ("dumb-emacs-ansi", an editor buffer that shows colours
// but moves no cursor) and the VT52 (where ESC D moves left) do not. The
// common families (xterm, screen, tmux, linux, ...) do, decided by the name
// alone; any other name is looked up in the terminal description database:
// a description whose cursor motion is not a CSI sequence, or that has none
// (a glass terminal), does not. A name the database does not know counts
// as ANSI, as nearly every terminal in use is.
bool takes_ansi_sequences(const char* term);
