#pragma once
// Text drawn as a picture: the one thing the watermark asks of glyphs and fonts.

#include <memory>
#include <string>
#include <vector>

#include "glyphs/FontCatalog.h"
#include "glyphs/TextStyle.h"
#include "imaging/Raster.h"

namespace velquo {

class TextPainter {
public:
    // Finds the font and, for every character it lacks, an installed font that has it; throws
    // TextMarkError (FontNotFound, FontFileUnreadable, NoDefaultFont, MissingCharacter naming the
    // character, NothingToDraw, TextNotUtf8) when the text cannot be drawn whole. catalog is used
    // only while the painter is made.
    TextPainter(const TextStyle& style, FontCatalog& catalog);
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    // The text at an em size of emPixels (the height of a Chinese character): anti-aliased, the
    // lines spaced by the chosen font's line height and aligned to one side or centred, in the
    // style's colour over its outline; straight alpha, cut to the pixels the ink covers. The same
    // style and size give the same pixels on every system. One painter draws on one thread at a
    // time.
    Raster Paint(int emPixels, TextAlign align);

    // The font files drawing the text, the chosen one first.
    std::vector<FontFile> FontsUsed() const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

// The colour that stands out against colour (0xRRGGBB): black for light colours, white for dark.
uint32_t ContrastingColour(uint32_t colour);

}  // namespace velquo
