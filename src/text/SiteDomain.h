#pragma once

#include <string_view>

namespace velquo {

// The product website's domain. Any list line holding it is a link or result line, not a file.
inline constexpr std::string_view SiteDomain = "velquo.example";

}  // namespace velquo
