#pragma once

#include <string>

namespace velquo {

// The recommendation text of the share panel's memo: three lines, each ending with a line break,
// the last naming the download page ("/TuPian") of the product website.
std::string ShareText();

}  // namespace velquo
