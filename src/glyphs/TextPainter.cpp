#include "glyphs/TextPainter.h"

#include <algorithm>

#include "glyphs/FaceChoice.h"
#include "glyphs/GlyphMasks.h"
#include "glyphs/TextLines.h"
#include "glyphs/TextMarkError.h"
#include "glyphs/TextShaping.h"

namespace velquo {

namespace {

// The first character that draws something; "中" when none does.
char32_t FirstInk(const std::vector<std::u32string>& lines) {
    for (const std::u32string& line : lines)
        for (const char32_t c : line)
            if (!IsBlank(c) && !IsDefaultIgnorable(c)) return c;
    return U'中';
}

// Marks (accents and the like) and invisible characters stay in the face of the character they
// follow when it has them, so that HarfBuzz places them on it.
bool FollowsItsBase(char32_t c) {
    if (IsDefaultIgnorable(c)) return true;
    switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), c)) {
        case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK: return true;
        default: return false;
    }
}

std::vector<FaceRun> RunsOf(const std::u32string& line, FaceChoice& faces, FontCatalog& catalog) {
    std::vector<FaceRun> runs;
    for (size_t i = 0; i < line.size(); ++i) {
        const char32_t c = line[i];
        FontFace* face = nullptr;
        if (!runs.empty() && FollowsItsBase(c) &&
            (IsDefaultIgnorable(c) || runs.back().Face->HasCharacter(c)))
            face = runs.back().Face;
        else if (IsDefaultIgnorable(c))
            face = &faces.Primary();
        else
            face = &faces.FaceFor(c, catalog);
        if (!runs.empty() && runs.back().Face == face)
            ++runs.back().Count;
        else
            runs.push_back({face, i, 1});
    }
    return runs;
}

// The stroke's radius for an em size: a 25th of the em, at least a pixel.
int64_t StrokeRadius(int emPixels) {
    return std::max<int64_t>(64, (int64_t{emPixels} * 64 + 12) / 25);
}

int Luma(uint32_t rgb) {
    return static_cast<int>((299 * ((rgb >> 16) & 0xFF) + 587 * ((rgb >> 8) & 0xFF) + 114 * (rgb & 0xFF)) /
                            1000);
}

// The text's colour with coverage fill over the outline's with coverage outline, straight alpha,
// rounded to the nearest level.
uint32_t Compose(uint32_t text, uint32_t outline, uint32_t fill, uint32_t stroke) {
    const uint32_t wt = fill * 255, wo = stroke * (255 - fill);
    const uint32_t total = wt + wo;
    if (total == 0) return 0;
    const auto mix = [&](int shift) {
        return ((text >> shift & 0xFF) * wt + (outline >> shift & 0xFF) * wo + total / 2) / total;
    };
    return MakeArgb((total + 127) / 255, mix(16), mix(8), mix(0));
}

}  // namespace

struct TextPainter::Parts {
    Parts(const TextStyle& style, FontCatalog& catalog)
        : Style(style), Lines(TextLines(style.Text)), Faces(Library, catalog, style.Font, FirstInk(Lines)) {}

    TextStyle Style;
    std::vector<std::u32string> Lines;
    FreeTypeLibrary Library;
    FaceChoice Faces;
    std::vector<std::vector<FaceRun>> Runs;  // per line
};

TextPainter::TextPainter(const TextStyle& style, FontCatalog& catalog)
    : parts_(std::make_unique<Parts>(style, catalog)) {
    bool anyInk = false;
    for (const std::u32string& line : parts_->Lines) {
        parts_->Runs.push_back(RunsOf(line, parts_->Faces, catalog));
        for (const char32_t c : line) anyInk = anyInk || !(IsBlank(c) || IsDefaultIgnorable(c));
    }
    if (!anyInk) throw NothingToDraw();
}

TextPainter::~TextPainter() = default;

Raster TextPainter::Paint(int emPixels, TextAlign align) {
    for (const auto& face : parts_->Faces.Faces()) face->SetPixelSize(emPixels);
    // Lines spaced by the chosen font's own line height, rounded to whole pixels so that every
    // line sits on the pixel grid alike.
    hb_font_extents_t extents{};
    hb_font_get_h_extents(parts_->Faces.Primary().Shaper(), &extents);
    int64_t lineHeight = extents.ascender - extents.descender + extents.line_gap;
    if (lineHeight <= 0) lineHeight = int64_t{emPixels} * 64 * 6 / 5;
    const int64_t linePixels = (lineHeight + 32) / 64;

    std::vector<ShapedLine> shaped;
    int64_t widest = 0;
    for (size_t i = 0; i < parts_->Lines.size(); ++i) {
        shaped.push_back(ShapeLine(parts_->Lines[i], parts_->Runs[i]));
        widest = std::max(widest, shaped.back().Width);
    }
    std::vector<GlyphPlacement> placements;
    for (size_t i = 0; i < shaped.size(); ++i) {
        const int64_t room = widest - shaped[i].Width;
        const int64_t start = align == TextAlign::Left ? 0 : align == TextAlign::Right ? room : room / 2;
        for (const PlacedGlyph& glyph : shaped[i].Glyphs)
            placements.push_back({glyph, start, static_cast<int64_t>(i) * linePixels});
    }
    const CoverageMasks masks =
        DrawGlyphs(parts_->Library, placements, parts_->Style.Outline ? StrokeRadius(emPixels) : 0);
    if (masks.Width == 0) throw NothingToDraw();

    Raster raster(masks.Width, masks.Height);
    const uint32_t colour = parts_->Style.Colour & 0xFFFFFFu;
    const uint32_t outline = ContrastingColour(colour);
    for (size_t i = 0; i < raster.Pixels.size(); ++i)
        raster.Pixels[i] =
            Compose(colour, outline, masks.Fill[i], masks.Outline.empty() ? 0 : masks.Outline[i]);
    return raster;
}

std::vector<FontFile> TextPainter::FontsUsed() const {
    std::vector<FontFile> files;
    for (const auto& face : parts_->Faces.Faces()) files.push_back(face->File());
    return files;
}

uint32_t ContrastingColour(uint32_t colour) {
    return Luma(colour) >= 128 ? 0x000000u : 0xFFFFFFu;
}

}  // namespace velquo
