#include "lists/ListMarkers.h"

#include "text/PackedText.h"
#include "text/PackedTexts.h"

namespace velquo {

std::vector<std::string> ListMarkers() {
    return {UnpackText(packed::SiteMarker), "Ondrel培训系统", "压缩完毕", "请查看日志文件"};
}

std::vector<std::string> DropMarkers(ListKind kind) {
    std::vector<std::string> markers = ListMarkers();
    if (kind == ListKind::Watermark) markers.emplace_back(HeadingMarker);
    return markers;
}

bool HoldsMarker(const ImageList& list, const std::vector<std::string>& markers) {
    // No marker holds a line break, so searching line by line finds what a search of the joined
    // text finds.
    for (const std::string& line : list.Lines())
        for (const std::string& marker : markers)
            if (!marker.empty() && line.find(marker) != std::string::npos) return true;
    return false;
}

bool ClearIfMarked(ImageList& list, const std::vector<std::string>& markers) {
    if (list.Locked() || !HoldsMarker(list, markers)) return false;
    list.Clear();
    return true;
}

}  // namespace velquo
