#include "glyphs/ListedFontCatalog.h"

#include <algorithm>

#include "glyphs/FontFace.h"

namespace velquo {

namespace {

bool Lists(const RegisteredFont& font, std::string_view family) {
    return std::any_of(font.Families.begin(), font.Families.end(),
                       [&](const std::string& name) { return SameFontName(name, family); });
}

}  // namespace

ListedFontCatalog::ListedFontCatalog(std::vector<RegisteredFont> fonts, std::vector<std::string> preferred,
                                     std::vector<std::string> defaults, FontIndex& index)
    : fonts_(std::move(fonts)),
      preferred_(std::move(preferred)),
      defaults_(std::move(defaults)),
      index_(index) {}

std::optional<FontFile> ListedFontCatalog::FontNamed(std::string_view family) {
    for (const RegisteredFont& font : fonts_) {
        if (!Lists(font, family)) continue;
        const auto faces = index_.FacesOf(font.Path);
        if (faces->empty()) continue;
        for (const IndexedFace& face : *faces)
            if (face.Bears(family)) return FontFile{font.Path, face.Index};
        return FontFile{font.Path, faces->front().Index};
    }
    for (const RegisteredFont& font : fonts_) {
        const auto faces = index_.FacesOf(font.Path);
        for (const IndexedFace& face : *faces)
            if (face.Bears(family)) return FontFile{font.Path, face.Index};
    }
    return std::nullopt;
}

std::vector<FontFile> ListedFontCatalog::FontsFor(char32_t c) {
    std::vector<FontFile> files;
    const auto addHolders = [&](const RegisteredFont& font) {
        const auto faces = index_.FacesOf(font.Path);
        for (const IndexedFace& face : *faces) {
            const FontFile file{font.Path, face.Index};
            if (face.Holds(c) && std::find(files.begin(), files.end(), file) == files.end())
                files.push_back(file);
        }
    };
    for (const std::string& family : preferred_)
        for (const RegisteredFont& font : fonts_)
            if (Lists(font, family)) addHolders(font);
    if (!files.empty()) return files;
    for (const RegisteredFont& font : fonts_) addHolders(font);
    return files;
}

}  // namespace velquo
