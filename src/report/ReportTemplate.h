#pragma once
// The completion report's HTML template (the window's hidden MemoHtml): 64 lines holding the
// placeholders "$path$", "$num$" and "$time$". Its head declares the GBK encoding the report is
// written in (the fourth line), so that no reader has to guess it from the bytes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velquo {

// The product website as the report links it: its address and the name shown for it.
std::string WebsiteAddress();
std::string WebsiteName();

// The character-set declaration, the line after "<head>".
inline constexpr std::string_view CharsetDeclaration =
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gbk\" />";

// The 64 template lines.
std::vector<std::string> MemoHtml();

// The index (from 0) of the line "<b>Velquo恭喜您，共$num$张图片处理成功！</b>", after which the
// report names the pictures that failed or were damaged.
inline constexpr size_t SummaryLineIndex = 53;

// The template filled: "$path$" replaced by the path text (HTML-escaped), then "$num$" by count,
// then "$time$" by timeText, each replacement over the whole text the one before produced, so a
// placeholder that a value holds is filled by the later steps. The text is joined with CR LF and
// split again after each step, so a value holding a line break makes more lines.
std::vector<std::string> FillReportTemplate(std::string_view pathText, int32_t count,
                                            std::string_view timeText);

}  // namespace velquo
