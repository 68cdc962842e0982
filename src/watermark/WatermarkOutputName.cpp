#include "watermark/WatermarkOutputName.h"

#include "compress/OutputName.h"
#include "lists/FormatNames.h"

namespace velquo {

std::string WatermarkOutputPath(std::string_view sourcePath, std::string_view outputFolder) {
    const std::string_view name = FileNameOf(sourcePath);
    const size_t dot = name.rfind('.');
    const std::string_view base = dot == std::string_view::npos ? name : name.substr(0, dot);
    std::string_view extension = dot == std::string_view::npos ? std::string_view() : name.substr(dot);
    if (NewerFormatExtensionLength(name) != 0) extension = ".jpg";

    std::string path(outputFolder);
    path += base;
    path += WatermarkSuffix;
    path += extension;
    return path;
}

}  // namespace velquo
