#pragma once

#include <string>
#include <vector>

namespace velquo {

// The paths in a --from list: one a line, or each ended by a NUL byte when nulSeparated (as
// `find -print0` writes them). "-" reads standard input. Paths are bytes, taken whole; empty
// entries are passed over. Throws UsageError when the file cannot be read.
std::vector<std::string> ReadPathList(const std::string& file, bool nulSeparated);

// The same split, of bytes already read.
std::vector<std::string> SplitPathList(const std::string& bytes, bool nulSeparated);

}  // namespace velquo
