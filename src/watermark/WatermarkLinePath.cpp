#include "watermark/WatermarkLinePath.h"

namespace velquo {

std::string WatermarkLinePath(std::string_view line) {
    const size_t dot = line.find('.');
    const size_t start = dot == std::string_view::npos ? 1 : dot + 2;
    if (start >= line.size()) return {};
    return std::string(line.substr(start));
}

}  // namespace velquo
