#pragma once
// One face of a font file, open in FreeType (outlines, names) and HarfBuzz (shaping). The file is
// read where FreeType needs it, not whole, and stays open while the face lives.

#include <hb.h>

#include <memory>
#include <string>
#include <vector>

#include "glyphs/FontCatalog.h"
#include "glyphs/FreeTypeLibrary.h"

namespace velquo {

class FontFace {
public:
    // The face; FontFileUnreadable when the file is missing or no OpenType or TrueType font with
    // such a face. library must outlive it.
    FontFace(const FreeTypeLibrary& library, const FontFile& file);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const FontFile& File() const { return file_; }
    FT_Face Face() const { return face_; }
    // A HarfBuzz font over the same face, its scale set by SetPixelSize.
    hb_font_t* Shaper() const { return font_; }
    int FaceCount() const { return static_cast<int>(face_->num_faces); }

    // Whether the font maps c to a glyph of its own.
    bool HasCharacter(char32_t c) const;

    // The em square in pixels, for both FreeType's outlines and HarfBuzz's positions (26.6 units).
    void SetPixelSize(int emPixels);

    // Every name the face goes by (family and full names in every language it gives).
    std::vector<std::string> Names() const;

private:
    struct Stream;
    FontFile file_;
    std::unique_ptr<Stream> stream_;
    FT_Face face_ = nullptr;
    hb_face_t* hbFace_ = nullptr;
    hb_font_t* font_ = nullptr;
};

// Whether two font names are the same, letter case (ASCII) and blanks aside.
bool SameFontName(std::string_view a, std::string_view b);

}  // namespace velquo
