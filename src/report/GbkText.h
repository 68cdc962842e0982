#pragma once

#include <string>
#include <string_view>

namespace velquo {

// utf8 as code page 936 (GBK) bytes for an HTML file: a character GBK cannot hold is written as a
// decimal numeric character reference ("&#127912;") so that nothing is lost; a byte that is not
// valid UTF-8 becomes "&#65533;", the replacement character. Throws std::runtime_error when the
// system has no GBK converter. The bytes are the same on every system (GbkEncoder).
std::string GbkForHtml(std::string_view utf8);

}  // namespace velquo
