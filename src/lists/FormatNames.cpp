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
    bool Newer;  // its pictures come out as JPEG files named ".jpg"
};

const std::vector<FormatName>& Formats() {
    static const std::vector<FormatName> formats = {
        {"jpg", {".jpg", ".jpeg"}, false},  {"jpeg", {".jpg", ".jpeg"}, false},
        {"bmp", {".bmp"}, false},           {"png", {".png"}, false},
        {"heic", {".heic", ".heif"}, true}, {"heif", {".heic", ".heif"}, true},
        {"avif", {".avif"}, true},          {"webp", {".webp"}, true},
        {"tif", {".tif", ".tiff"}, true},   {"tiff", {".tif", ".tiff"}, true},
    };
    return formats;
}

// The format whose extension name ends in (any letter case), or none.
const FormatName* FormatOfName(std::string_view name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return nullptr;
    const std::string extension = AsciiLower(std::string(name.substr(dot)));
    for (const FormatName& format : Formats())
        if (std::find(format.Extensions.begin(), format.Extensions.end(), extension) !=
            format.Extensions.end())
            return &format;
    return nullptr;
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
    const FormatName* format = FormatOfName(name);
    return format && format->Newer ? name.size() - name.rfind('.') : 0;
}

bool HasAcceptedDropExtension(std::string_view name) {
    return FormatOfName(name) != nullptr;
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
