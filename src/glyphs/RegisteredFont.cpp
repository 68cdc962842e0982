#include "glyphs/RegisteredFont.h"

#include "text/AsciiCase.h"

namespace velquo {

namespace {

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

bool IsFullPath(std::string_view path) {
    return (path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/')) ||
           (path.size() >= 2 && (path[0] == '\\' || path[0] == '/') && (path[1] == '\\' || path[1] == '/'));
}

}  // namespace

RegisteredFont ParseRegisteredFont(std::string_view name, std::string_view data,
                                   std::string_view fontsFolder) {
    RegisteredFont font;
    std::string_view families = Trimmed(name);
    // The kind in brackets at the end: (TrueType), (OpenType), (All res), (VGA res), ...
    if (const size_t open = families.rfind('('); open != std::string_view::npos && families.back() == ')') {
        const std::string kind = AsciiLower(families.substr(open + 1, families.size() - open - 2));
        font.Outline = kind == "truetype" || kind == "opentype";
        families = Trimmed(families.substr(0, open));
    }
    const std::string lowerData = AsciiLower(data);
    if (lowerData.ends_with(".fon") || lowerData.ends_with(".fnt")) font.Outline = false;
    while (!families.empty()) {
        const size_t amp = families.find('&');
        const std::string_view one = Trimmed(families.substr(0, amp));
        if (!one.empty()) font.Families.emplace_back(one);
        if (amp == std::string_view::npos) break;
        families.remove_prefix(amp + 1);
    }
    if (IsFullPath(data)) {
        font.Path = std::string(data);
    } else {
        font.Path = std::string(fontsFolder);
        if (!font.Path.empty() && font.Path.back() != '\\' && font.Path.back() != '/') font.Path += '\\';
        font.Path += data;
    }
    return font;
}

}  // namespace velquo
