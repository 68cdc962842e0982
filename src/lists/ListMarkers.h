#pragma once
// Marker texts: a list whose text holds one of them still shows help, link or result lines and is
// cleared before files are added.

#include <string>
#include <string_view>
#include <vector>

#include "lists/ImageList.h"

namespace velquo {

// The first character of the help and result headings. A marker only for a drop onto the
// watermark tab.
inline constexpr std::string_view HeadingMarker = "⊕";

// The four markers every intake tests: SiteMarker, "Ondrel培训系统", "压缩完毕", "请查看日志文件".
std::vector<std::string> ListMarkers();

// The markers of a drop onto the list: the four, and HeadingMarker on the watermark list.
std::vector<std::string> DropMarkers(ListKind kind);

// True when the list's lines, joined with line breaks, contain one of markers.
bool HoldsMarker(const ImageList& list, const std::vector<std::string>& markers);

// Clears the list when it holds one of markers; a locked list is left as it is. Returns whether
// the list was cleared.
bool ClearIfMarked(ImageList& list, const std::vector<std::string>& markers);

}  // namespace velquo
