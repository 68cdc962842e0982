#include "glyphs/FaceChoice.h"

#include "files/FileIo.h"
#include "glyphs/TextMarkError.h"

namespace velquo {

std::unique_ptr<FontFace> FaceChoice::TryOpen(const FontFile& file) const {
    try {
        return std::make_unique<FontFace>(library_, file);
    } catch (const TextMarkError&) {
        return nullptr;  // a listed font that cannot be read is passed over
    }
}

FaceChoice::FaceChoice(const FreeTypeLibrary& library, FontCatalog& catalog, const std::string& font,
                       char32_t firstCharacter)
    : library_(library) {
    if (!font.empty() && FileExistsAt(font)) {
        faces_.push_back(std::make_unique<FontFace>(library_, FontFile{font, 0}));
        return;
    }
    if (!font.empty()) {
        const std::optional<FontFile> file = catalog.FontNamed(font);
        if (!file) throw FontNotFound(font);
        faces_.push_back(std::make_unique<FontFace>(library_, *file));
        return;
    }
    for (const std::string& family : catalog.DefaultFamilies()) {
        if (const std::optional<FontFile> file = catalog.FontNamed(family))
            if (auto face = TryOpen(*file)) {
                faces_.push_back(std::move(face));
                return;
            }
    }
    for (const char32_t wanted : {U'中', firstCharacter}) {
        for (const FontFile& file : catalog.FontsFor(wanted)) {
            if (auto face = TryOpen(file); face && face->HasCharacter(wanted)) {
                faces_.push_back(std::move(face));
                return;
            }
        }
    }
    throw NoDefaultFont();
}

FontFace& FaceChoice::FaceFor(char32_t c, FontCatalog& catalog) {
    for (const auto& face : faces_)
        if (face->HasCharacter(c)) return *face;
    for (const FontFile& file : catalog.FontsFor(c)) {
        bool open = false;
        for (const auto& face : faces_) open = open || face->File() == file;
        if (open) continue;
        if (auto face = TryOpen(file); face && face->HasCharacter(c)) {
            faces_.push_back(std::move(face));
            return *faces_.back();
        }
    }
    throw MissingCharacter(c);
}

}  // namespace velquo
