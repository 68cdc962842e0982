#pragma once
// Glyphs drawn as coverage: anti-aliased outlines rendered by FreeType, each at its exact
// position to the 64th of a pixel, and the same glyphs widened by a stroke for an outline.

#include <cstdint>
#include <vector>

#include "glyphs/FreeTypeLibrary.h"
#include "glyphs/TextShaping.h"

namespace velquo {

// Coverage (0 to 255) over a rectangle of the text's plane, whose origin is the first line's
// baseline start; y grows downwards.
struct CoverageMasks {
    int64_t Left = 0, Top = 0;
    int Width = 0, Height = 0;
    std::vector<uint8_t> Fill;     // the glyphs themselves
    std::vector<uint8_t> Outline;  // the glyphs widened by the stroke; empty without one
};

struct GlyphPlacement {
    PlacedGlyph Glyph;
    int64_t OriginX = 0;   // the line's start, 26.6 pixels
    int64_t Baseline = 0;  // whole pixels, downwards
};

// The glyphs' coverage, with the outline widened by strokeRadius (26.6 pixels; 0 for none). The
// rectangle is the smallest that holds every glyph's bitmap; empty (Width 0) when nothing is drawn.
// A rectangle beyond the raster budget (MaxRasterPixels) fails with ImagingError(OutOfMemory)
// before the masks or any glyph's bitmap are made.
CoverageMasks DrawGlyphs(const FreeTypeLibrary& library, const std::vector<GlyphPlacement>& glyphs,
                         int64_t strokeRadius);

}  // namespace velquo
