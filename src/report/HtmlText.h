#pragma once

#include <string>
#include <string_view>

namespace velquo {

// text with "&", "<", ">" and '"' written as character references, so that it shows as written
// inside an element or a double-quoted attribute and can never open markup of its own.
std::string EscapeHtml(std::string_view text);

}  // namespace velquo
