#pragma once

#include <string>
#include <string_view>

namespace velquo {

// The text of the general error report: the error's text with a full stop appended when its last
// character sorts after "." (so "Disk full" gets one, "2." and "(x)" do not; any CJK ending does).
std::string ErrorReportText(std::string_view message);

}  // namespace velquo
