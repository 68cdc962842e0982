#include "compress/OutputName.h"

#include <algorithm>

#include "files/Paths.h"
#include "lists/FormatNames.h"
#include "text/AsciiCase.h"
#include "text/PackedText.h"
#include "text/PackedTexts.h"

namespace velquo {

namespace {

// name without its last `count` UTF-8 characters; empty when it has no more than that.
std::string_view DropLastCharacters(std::string_view name, int count) {
    size_t end = name.size();
    while (count-- > 0 && end > 0) {
        --end;
        while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    }
    return name.substr(0, end);
}

}  // namespace

std::string_view FileNameOf(std::string_view path) {
    const auto separator = std::find_if(path.rbegin(), path.rend(), IsPathSeparator);
    return path.substr(static_cast<size_t>(path.rend() - separator));
}

std::string CompressOutputPath(std::string_view sourcePath, std::string_view outputDir) {
    return CompressOutputPath(sourcePath, outputDir, OutputFormat::Jpeg);
}

std::string CompressOutputPath(std::string_view sourcePath, std::string_view outputDir, OutputFormat format) {
    const std::string_view name = FileNameOf(sourcePath);
    std::string_view base;
    std::string_view extension;
    if (const size_t newer = NewerFormatExtensionLength(name); newer != 0) {
        // Cut at four characters, a five-character extension would leave its dot behind.
        base = name.substr(0, name.size() - newer);
        extension = ".jpg";
    } else if (AsciiLower(name).find(".jpeg") != std::string::npos) {
        base = DropLastCharacters(name, 5);
        extension = name.substr(name.rfind('.'));
    } else {
        base = DropLastCharacters(name, 4);
        extension = ".jpg";
    }
    std::string path(outputDir);
    path += base;
    path += UnpackText(packed::CompressSuffix);
    path += format == OutputFormat::Webp  ? std::string_view(".webp")
            : format == OutputFormat::Png ? std::string_view(".png")
                                          : extension;
    return path;
}

}  // namespace velquo
