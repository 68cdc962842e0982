#include "files/Paths.h"

namespace velquo {

std::string WithTrailingSeparator(std::string folder) {
    if (folder.empty() || !IsPathSeparator(folder.back())) folder.push_back(PathSeparator);
    return folder;
}

}  // namespace velquo
