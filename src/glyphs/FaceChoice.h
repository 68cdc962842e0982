#pragma once
// Which font draws each character of a text: the chosen font where it has the character, else
// another installed font that has it. The catalog is lent for each lookup, never kept: the faces
// chosen stay usable after it is gone.

#include <memory>
#include <string>
#include <vector>

#include "glyphs/FontCatalog.h"
#include "glyphs/FontFace.h"

namespace velquo {

class FaceChoice {
public:
    // The font that font names: a file when one is at that path, else an installed family; when
    // font is empty, the default families (FontCatalog::DefaultFamilies), then any font that holds
    // "中", then any that holds firstCharacter (a text without Chinese on a system without a
    // Chinese font). FontNotFound, FontFileUnreadable or NoDefaultFont otherwise.
    FaceChoice(const FreeTypeLibrary& library, FontCatalog& catalog, const std::string& font,
               char32_t firstCharacter = U'中');

    FontFace& Primary() { return *faces_.front(); }

    // The face that draws c: the first open face that has it, else the first installed font the
    // catalog offers that has it (opened and kept). MissingCharacter when none has it.
    FontFace& FaceFor(char32_t c, FontCatalog& catalog);

    // The faces in use, the chosen one first.
    const std::vector<std::unique_ptr<FontFace>>& Faces() const { return faces_; }

private:
    std::unique_ptr<FontFace> TryOpen(const FontFile& file) const;

    const FreeTypeLibrary& library_;
    std::vector<std::unique_ptr<FontFace>> faces_;
};

}  // namespace velquo
