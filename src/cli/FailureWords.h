#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "report/JobOutcome.h"

namespace velquo {

// Why a picture failed, as the command line says it: what happened in words a Linux user knows,
// with the system's own error text where there is one, then the status name in brackets, e.g.
// "cannot read: no such file (FileNotFound)".
std::string FailureWords(const PictureFailure& failure);

// What a failed step's exception says, for its line ("unknown error" for one that says nothing).
std::string ErrorText(const std::exception_ptr& error);

// The warning for a source that was damaged but still written.
inline constexpr std::string_view DamagedWords =
    "warning: damaged picture, written as far as it could be decoded";

}  // namespace velquo
