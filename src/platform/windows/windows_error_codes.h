#pragma once

#include "platform/failure_code.h"

// Turns a Windows error number (GetLastError) into the failure code a run
// reports. The system's numbers are DOS's own, so most keep their meaning:
// 2, 4 and 5 pass as they are, and the critical errors 19 to 31 become the
// device faults 150 to 162. Any other number passes on unchanged unless it
// would read as a code that means something else.
FailureCode failure_code_from_windows_error(unsigned long error_number);
