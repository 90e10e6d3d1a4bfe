#pragma once

#include "platform/failure_code.h"

// Turns a host error number into the failure code a run reports. Known
// conditions map to their codes; any other number passes on unchanged unless
// it would read as a code that means something else.
FailureCode failure_code_from_errno(int error_number);
