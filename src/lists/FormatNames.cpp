#include "lists/FormatNames.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "text/AsciiCase.h"

namespace velquo {

namespace {

struct FormatName {
    const char* Name;
    std::vector<std::string> Extensions;
};

const std::vector<FormatName>& Formats() {
    static const std::vector<FormatName> formats = {
        {"jpg", {".jpg", ".jpeg"}},   {"jpeg", {".jpg", ".jpeg"}},  {"bmp", {".bmp"}},   {"png", {".png"}},
        {"heic", {".heic", ".heif"}}, {"heif", {".heic", ".heif"}}, {"avif", {".avif"}}, {"webp", {".webp"}},
        {"tif", {".tif", ".tiff"}},   {"tiff", {".tif", ".tiff"}},
    };
    return formats;
}

}  // namespace

const std::string& KnownFormatNames() {
    static const std::string names = [] {
        std::string joined;
        for (const FormatName& format : Formats())
            joined += (joined.empty() ? "" : ", ") + std::string(format.Name);
        return joined;
    }();
    return names;
}

size_t NewerFormatExtensionLength(std::string_view name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return 0;
    const std::string extension = AsciiLower(std::string(name.substr(dot)));
    for (const char* newer : {".heic", ".heif", ".avif", ".webp", ".tif", ".tiff"})
        if (extension == newer) return extension.size();
    return 0;
}

FolderMask FolderMaskOfFormats(const std::string& list) {
    FolderMask mask;
    size_t start = 0;
    while (true) {
        const size_t comma = list.find(',', start);
        const std::string name =
            AsciiLower(list.substr(start, comma == std::string::npos ? comma : comma - start));
        const auto format = std::find_if(Formats().begin(), Formats().end(),
                                         [&](const FormatName& known) { return name == known.Name; });
        if (format == Formats().end())
            throw std::invalid_argument(name.empty() ? "an empty format name"
                                                     : "unknown format \"" + name + "\"");
        for (const std::string& extension : format->Extensions)
            if (std::find(mask.begin(), mask.end(), extension) == mask.end()) mask.push_back(extension);
        if (comma == std::string::npos) return mask;
        start = comma + 1;
    }
}

}  // namespace velquo
