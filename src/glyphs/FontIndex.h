#pragma once
// What installed font files hold, read once a run: each face's names (family and full names, in
// every language the font gives) and the characters it maps to glyphs. Finding a font by a name or
// by a character is then a search in memory, not a reading of every font on the system.
// Shared by the threads of the process.

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace velquo {

struct IndexedFace {
    int Index = 0;                   // the face within its file
    std::vector<std::string> Names;  // as FontFace::Names gives them
    std::vector<std::pair<char32_t, char32_t>>
        Mapped;  // the characters held: ranges, first to last, ascending

    // Whether one of its names is name, letter case and blanks aside (SameFontName).
    bool Bears(std::string_view name) const;
    // Whether it maps c to a glyph of its own (FontFace::HasCharacter).
    bool Holds(char32_t c) const;
};

class FontIndex {
public:
    using Faces = std::vector<IndexedFace>;

    // The outline faces of the file at path (UTF-8), in their order in the file; read the first time
    // it is asked for, kept after. None for a file that is gone or that FreeType reads as no
    // OpenType or TrueType font.
    std::shared_ptr<const Faces> FacesOf(const std::string& path);

    // How many times a file was read (each file once while it is kept).
    int FilesRead() const;

    // The index every catalog of the process looks up.
    static FontIndex& Shared();

private:
    mutable std::mutex mutex_;
    std::unordered_map<std::string, std::shared_ptr<const Faces>> files_;
    int filesRead_ = 0;
};

}  // namespace velquo
