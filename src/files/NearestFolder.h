#pragma once

#include <string>
#include <string_view>

namespace velquo {

// The folder path names when it is one, else its nearest parent that exists; empty when none does
// (an empty or relative text whose parts are all missing). UTF-8 in and out.
std::string NearestExistingFolder(std::string_view path);

}  // namespace velquo
