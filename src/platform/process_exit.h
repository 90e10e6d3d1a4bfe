#pragma once

// Every way out of a run passes through here: the terminal gets back the
// settings it had, then the process ends with the status.
[[noreturn]] void end_process(int status);
