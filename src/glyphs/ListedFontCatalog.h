#pragma once
// A catalog over a system's own list of installed font files (Windows' registry Fonts keys), each
// file read once a run through the index: found by the family names the list gives them and by
// the names their faces bear, and by the characters they hold.

#include <string>
#include <vector>

#include "glyphs/FontCatalog.h"
#include "glyphs/FontIndex.h"
#include "glyphs/RegisteredFont.h"

namespace velquo {

class ListedFontCatalog final : public FontCatalog {
public:
    // fonts: the list's outline fonts, in its order; preferred: the families tried first for a character the
    // chosen font lacks; defaults: DefaultFamilies. The index must outlive the catalog.
    ListedFontCatalog(std::vector<RegisteredFont> fonts, std::vector<std::string> preferred,
                      std::vector<std::string> defaults, FontIndex& index = FontIndex::Shared());

    // The entries that name the family first (the face bearing the name, else the file's first);
    // then any face that bears the name in its own names ("宋体" for SimSun).
    std::optional<FontFile> FontNamed(std::string_view family) override;

    // The faces that hold c: those of the preferred families, in their order, when any of them
    // holds it (the other files are not read for it); else every listed one that does. None when
    // no installed font holds c.
    std::vector<FontFile> FontsFor(char32_t c) override;

    std::vector<std::string> DefaultFamilies() const override { return defaults_; }

private:
    std::vector<RegisteredFont> fonts_;
    std::vector<std::string> preferred_;
    std::vector<std::string> defaults_;
    FontIndex& index_;
};

}  // namespace velquo
