#pragma once
// What a double-click on a link line opens (after the result-line test of the report). The first
// rule whose text the line holds decides:
//   SiteMarker or "Velquo最新版本"  -> LatestVersionUrl
//   "IP地址查询"                    -> IpLookupUrl
//   "拼音/五笔查询"                 -> PinyinLookupUrl
//   "Ondrel培训系统"                -> TrainingSiteUrl
// Addresses are unpacked at each use.

#include <optional>
#include <string>
#include <string_view>

#include "lists/ImageList.h"
#include "services/Shell.h"

namespace velquo {

// The address a line opens, or nothing when it matches no rule.
std::optional<std::string> LinkAddressFor(std::string_view line);

// The list's current line through the rules; opens its address in the browser. Returns whether
// one was opened (no current line, or a line matching no rule, opens nothing).
bool OpenLinkFromLine(const ImageList& list, Shell& shell);

}  // namespace velquo
