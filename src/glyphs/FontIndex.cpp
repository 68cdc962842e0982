#include "glyphs/FontIndex.h"

#include <algorithm>

#include "glyphs/FontFace.h"
#include "glyphs/TextMarkError.h"

namespace velquo {

namespace {

// The characters face maps, as ranges: a Chinese font's tens of thousands in a few thousand runs.
std::vector<std::pair<char32_t, char32_t>> MappedCharacters(const FontFace& face) {
    std::vector<std::pair<char32_t, char32_t>> ranges;
    FT_UInt glyph = 0;
    for (FT_ULong c = FT_Get_First_Char(face.Face(), &glyph); glyph != 0;
         c = FT_Get_Next_Char(face.Face(), c, &glyph)) {
        const auto character = static_cast<char32_t>(c);
        if (!ranges.empty() && ranges.back().second + 1 == character)
            ranges.back().second = character;
        else
            ranges.emplace_back(character, character);
    }
    return ranges;
}

IndexedFace Indexed(const FontFace& face) {
    return {face.File().Index, face.Names(), MappedCharacters(face)};
}

FontIndex::Faces ReadFaces(const std::string& path) {
    FontIndex::Faces faces;
    try {
        const FreeTypeLibrary library;
        const FontFace first(library, FontFile{path, 0});
        faces.push_back(Indexed(first));
        for (int index = 1; index < first.FaceCount(); ++index) {
            try {
                faces.push_back(Indexed(FontFace(library, FontFile{path, index})));
            } catch (const TextMarkError&) {
                // A face FreeType cannot draw as an outline is left out; the others serve.
            }
        }
    } catch (const std::exception&) {
        faces.clear();  // a listed file that is gone or cannot be read is passed over
    }
    return faces;
}

}  // namespace

bool IndexedFace::Bears(std::string_view name) const {
    return std::any_of(Names.begin(), Names.end(),
                       [&](const std::string& own) { return SameFontName(own, name); });
}

bool IndexedFace::Holds(char32_t c) const {
    const auto after =
        std::upper_bound(Mapped.begin(), Mapped.end(), c,
                         [](char32_t value, const auto& range) { return value < range.first; });
    return after != Mapped.begin() && c <= std::prev(after)->second;
}

std::shared_ptr<const FontIndex::Faces> FontIndex::FacesOf(const std::string& path) {
    {
        const std::lock_guard lock(mutex_);
        if (const auto found = files_.find(path); found != files_.end()) return found->second;
    }
    // Read outside the lock, so that other lookups go on meanwhile; should two threads read the
    // same file at once, the first one kept wins.
    auto faces = std::make_shared<const Faces>(ReadFaces(path));
    const std::lock_guard lock(mutex_);
    ++filesRead_;
    return files_.try_emplace(path, std::move(faces)).first->second;
}

int FontIndex::FilesRead() const {
    const std::lock_guard lock(mutex_);
    return filesRead_;
}

FontIndex& FontIndex::Shared() {
    static FontIndex index;
    return index;
}

}  // namespace velquo
