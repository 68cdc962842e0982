#pragma once

#include <exception>
#include <string>

#include "report/JobOutcome.h"

namespace velquo {

// The failure of the picture at sourcePath, from the error that ended it: an ImagingError keeps
// its status and system error; a file that could not be written is Win32Error, a floating-point
// fault of the size ValueOverflow, a target without pixels or a size budget no output can meet
// InvalidParameter (the budget with words of its own for the report), a lack of memory
// OutOfMemory, anything else GenericError, each with the error's text as its detail.
PictureFailure FailureOf(std::string sourcePath, std::exception_ptr error);

}  // namespace velquo
