#pragma once

#include <string>
#include <vector>

namespace velquo {

// The pictures named on the command line, in order: a folder adds its pictures as a drop on the
// window does (folder + separator + name), anything else is taken as given, as the open dialog
// takes what the user picked. Throws UsageError for a folder that cannot be listed.
std::vector<std::string> CollectPicturePaths(const std::vector<std::string>& paths);

}  // namespace velquo
