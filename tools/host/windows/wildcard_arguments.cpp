// The shell of Windows hands a program its file arguments as typed: each
// program expands "*.u8" itself, and the C runtime's start-up code does it
// for this one when told by this switch. A quoted argument, or a pattern
// that matches nothing, stays as it is.

// The runtime looks the switch up by this name, as a C variable.
extern "C" {
// NOLINTNEXTLINE(bugprone-reserved-identifier,cppcoreguidelines-avoid-non-const-global-variables)
int _dowildcard = -1;
}
