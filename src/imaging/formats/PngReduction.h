#pragma once
// The smallest PNG layout that holds a picture's pixels exactly, as optipng and oxipng reduce:
//  - opaque RGBA is RGB; where one colour is fully transparent and every other pixel opaque, RGB
//    with that colour in tRNS;
//  - at most 256 colours (alpha included) are a palette of 1, 2, 4 or 8 bits a pixel, its
//    translucent entries first so that tRNS holds only those;
//  - grey pictures (red, green and blue alike) are grey at the fewest bits that hold their levels
//    (1, 2, 4 or 8), with a transparent level in tRNS, or grey with alpha; a grey layout is taken
//    over a palette of as many bits or more, having no PLTE chunk;
//  - the raster's 8 bits a sample are never widened (16-bit sources arrive as 8 bits, scaled as
//    libpng scales them, so a 16-bit picture whose low bytes repeat its high ones loses nothing).
// Fully transparent pixels keep their colour: the decoded RGBA is the raster, word for word.

#include <cstdint>
#include <vector>

#include "imaging/PalettePicture.h"
#include "imaging/Raster.h"

namespace velquo {

// PNG's colour types (IHDR).
enum class PngColourType : uint8_t { Grey = 0, Rgb = 2, Palette = 3, GreyAlpha = 4, Rgba = 6 };

// A picture laid out for PNG: its header's fields, its PLTE and tRNS chunks' contents and its rows,
// packed as the layout says (samples of fewer than 8 bits from the high bits of each byte).
struct PngPixels {
    int Width = 0;
    int Height = 0;
    PngColourType ColourType = PngColourType::Rgba;
    int BitDepth = 8;
    std::vector<uint8_t> Plte;  // red, green, blue per entry; palette only
    std::vector<uint8_t> Trns;  // as the chunk holds it; empty when there is none
    std::vector<uint8_t> Rows;  // RowBytes() per row, Height rows
    size_t RowBytes() const;
};

// raster in its smallest exact layout. greyAllowed false keeps the colour types whose samples are
// colours (an RGB colour profile is carried: PNG allows it with those alone).
PngPixels ReducePng(const Raster& raster, bool greyAllowed = true);

// A palette picture as it is, at the fewest bits its palette needs, its translucent entries
// moved first (the indexes follow them).
PngPixels PalettePng(const PalettePicture& picture);

}  // namespace velquo
