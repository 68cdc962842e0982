#pragma once
// The completion report's HTML template (the window's hidden MemoHtml): 63 lines holding the
// placeholders "$path$", "$num$" and "$time$", and no character-set declaration.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velquo {

// The product website as the report links it: its address and the name shown for it.
std::string WebsiteAddress();
std::string WebsiteName();

// The 63 template lines.
std::vector<std::string> MemoHtml();

// The template filled: "$path$" replaced by the path text (HTML-escaped), then "$num$" by count,
// then "$time$" by timeText, each replacement over the whole text the one before produced, so a
// placeholder that a value holds is filled by the later steps. The text is joined with CR LF and
// split again after each step, so a value holding a line break makes more lines.
std::vector<std::string> FillReportTemplate(std::string_view pathText, int32_t count,
                                            std::string_view timeText);

}  // namespace velquo
