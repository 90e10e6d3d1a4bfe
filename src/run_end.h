#pragma once

#include "stop.h"

// The end of every run, decided here and carried out by the host's
// process's lifetime: after finish_run(), the failure report on standard
// output and its code as the status; status 255 after the break key, with no
// report; or 0. Nothing of the run comes after it.
[[noreturn]] void end_run(const Stop& stop);
