#pragma once

#include <optional>
#include <string>

namespace velquo {

// The window's title: TitleText unpacked; with an edition, followed by "  [" + the edition name +
// "专用版]" (the name may be empty).
std::string WindowTitle(const std::optional<std::string>& editionName);

}  // namespace velquo
