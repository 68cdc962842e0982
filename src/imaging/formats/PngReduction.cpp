#include "imaging/formats/PngReduction.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <optional>
#include <span>

namespace velquo {

namespace {

constexpr size_t MaxPaletteEntries = 256;

// The distinct colours of a picture in the order they first appear, as long as there are no more
// than a palette holds: open addressing over a table four times that size.
class ColourCount {
public:
    // Adds colour; false once there are more colours than a palette holds.
    bool Add(uint32_t colour) {
        if (colours_.size() > MaxPaletteEntries) return false;
        size_t slot = Hash(colour);
        while (used_[slot]) {
            if (keys_[slot] == colour) return true;
            slot = (slot + 1) & (TableSize - 1);
        }
        used_[slot] = true;
        keys_[slot] = colour;
        index_[slot] = static_cast<uint16_t>(colours_.size());
        colours_.push_back(colour);
        return colours_.size() <= MaxPaletteEntries;
    }
    // The place in Colours() of a colour that was added.
    uint16_t IndexOf(uint32_t colour) const {
        size_t slot = Hash(colour);
        while (keys_[slot] != colour) slot = (slot + 1) & (TableSize - 1);
        return index_[slot];
    }
    const std::vector<uint32_t>& Colours() const { return colours_; }
    bool Fits() const { return colours_.size() <= MaxPaletteEntries; }

private:
    static constexpr size_t TableSize = 1024;
    static size_t Hash(uint32_t colour) { return (colour * 0x9E3779B1u) >> 22; }
    std::array<uint32_t, TableSize> keys_{};
    std::array<uint16_t, TableSize> index_{};
    std::bitset<TableSize> used_;
    std::vector<uint32_t> colours_;
};

// What the pixels allow, from one pass over them.
struct Census {
    bool Opaque = true;
    bool BinaryAlpha = true;  // every alpha 0 or 255
    bool Grey = true;
    std::optional<uint32_t> Key;  // the colour of the fully transparent pixels, while there is one
    bool OneTransparentColour = true;
    std::bitset<256> OpaqueLevels;  // the grey levels of opaque pixels, while grey
    ColourCount Colours;
};

Census TakeCensus(const Raster& raster) {
    Census census;
    uint32_t previous = 0;
    bool first = true;
    for (const uint32_t pixel : raster.Pixels) {
        if (!first && pixel == previous) continue;
        first = false;
        previous = pixel;
        const uint32_t a = AlphaOf(pixel);
        const uint32_t rgb = pixel & 0xFFFFFFu;
        if (a != 255) {
            census.Opaque = false;
            if (a != 0) census.BinaryAlpha = false;
            if (a == 0) {
                if (!census.Key)
                    census.Key = rgb;
                else if (*census.Key != rgb)
                    census.OneTransparentColour = false;
            }
        }
        if (census.Grey) {
            if (RedOf(pixel) != GreenOf(pixel) || GreenOf(pixel) != BlueOf(pixel))
                census.Grey = false;
            else if (a == 255)
                census.OpaqueLevels.set(BlueOf(pixel));
        }
        if (census.Colours.Fits()) census.Colours.Add(pixel);
    }
    return census;
}

// Whether the transparent pixels can be told by their colour alone (tRNS's single colour): they
// share one, which no opaque pixel has, and every other pixel is opaque.
bool KeyHolds(const Raster& raster, const Census& census) {
    if (census.Opaque || !census.BinaryAlpha || !census.Key || !census.OneTransparentColour) return false;
    const uint32_t opaqueKey = 0xFF000000u | *census.Key;
    return std::find(raster.Pixels.begin(), raster.Pixels.end(), opaqueKey) == raster.Pixels.end();
}

// The fewest bits a grey sample needs for levels: 1, 2 or 4 where each is a multiple of 255, 85 or
// 17 (the levels those depths scale to), else 8.
int GreyDepth(const std::bitset<256>& levels) {
    for (const int depth : {1, 2, 4}) {
        const int step = 255 / ((1 << depth) - 1);
        bool fits = true;
        for (int level = 0; level < 256 && fits; ++level)
            if (levels.test(static_cast<size_t>(level)) && level % step != 0) fits = false;
        if (fits) return depth;
    }
    return 8;
}

int PaletteDepth(size_t entries) {
    return entries <= 2 ? 1 : entries <= 4 ? 2 : entries <= 16 ? 4 : 8;
}

PngPixels Laid(int width, int height, PngColourType type, int depth) {
    PngPixels png;
    png.Width = width;
    png.Height = height;
    png.ColourType = type;
    png.BitDepth = depth;
    png.Rows.assign(png.RowBytes() * static_cast<size_t>(height), 0);
    return png;
}

// Samples of fewer than 8 bits packed from each byte's high bits; 8-bit ones as they are.
template <typename SampleOf>
void PackSamples(PngPixels& png, SampleOf sampleOf) {
    const size_t rowBytes = png.RowBytes();
    const int depth = png.BitDepth;
    for (int y = 0; y < png.Height; ++y) {
        uint8_t* row = png.Rows.data() + static_cast<size_t>(y) * rowBytes;
        for (int x = 0; x < png.Width; ++x) {
            const uint32_t sample = sampleOf(x, y);
            if (depth == 8) {
                row[x] = static_cast<uint8_t>(sample);
            } else {
                const int bit = x * depth;
                row[bit / 8] |= static_cast<uint8_t>(sample << (8 - depth - bit % 8));
            }
        }
    }
}

void PutSixteen(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

// The palette with its translucent entries first, and where each old index went.
struct OrderedPalette {
    std::vector<uint32_t> Entries;
    std::array<uint8_t, MaxPaletteEntries> NewIndex{};
};

OrderedPalette TranslucentFirst(const std::vector<uint32_t>& palette) {
    OrderedPalette ordered;
    for (const bool translucent : {true, false})
        for (size_t i = 0; i < palette.size(); ++i)
            if ((AlphaOf(palette[i]) != 255) == translucent) {
                ordered.NewIndex[i] = static_cast<uint8_t>(ordered.Entries.size());
                ordered.Entries.push_back(palette[i]);
            }
    return ordered;
}

// PLTE and tRNS for a palette whose translucent entries come first.
void PutPalette(PngPixels& png, const std::vector<uint32_t>& entries) {
    for (const uint32_t entry : entries) {
        png.Plte.push_back(static_cast<uint8_t>(RedOf(entry)));
        png.Plte.push_back(static_cast<uint8_t>(GreenOf(entry)));
        png.Plte.push_back(static_cast<uint8_t>(BlueOf(entry)));
        if (AlphaOf(entry) != 255) png.Trns.push_back(static_cast<uint8_t>(AlphaOf(entry)));
    }
}

PngPixels AsPalette(const Raster& raster, const ColourCount& colours) {
    const OrderedPalette ordered = TranslucentFirst(colours.Colours());
    PngPixels png =
        Laid(raster.Width, raster.Height, PngColourType::Palette, PaletteDepth(ordered.Entries.size()));
    PutPalette(png, ordered.Entries);
    PackSamples(png, [&](int x, int y) { return ordered.NewIndex[colours.IndexOf(raster.At(x, y))]; });
    return png;
}

PngPixels AsGrey(const Raster& raster, int depth, std::optional<uint32_t> key) {
    PngPixels png = Laid(raster.Width, raster.Height, PngColourType::Grey, depth);
    const uint32_t step = 255 / ((1u << depth) - 1);
    if (key) PutSixteen(png.Trns, (*key & 0xFF) / step);
    PackSamples(png, [&](int x, int y) { return BlueOf(raster.At(x, y)) / step; });
    return png;
}

PngPixels AsChannels(const Raster& raster, PngColourType type) {
    PngPixels png = Laid(raster.Width, raster.Height, type, 8);
    const size_t rowBytes = png.RowBytes();
    for (int y = 0; y < raster.Height; ++y) {
        uint8_t* out = png.Rows.data() + static_cast<size_t>(y) * rowBytes;
        for (const uint32_t pixel : std::span(raster.Row(y), static_cast<size_t>(raster.Width))) {
            if (type == PngColourType::GreyAlpha) {
                *out++ = static_cast<uint8_t>(BlueOf(pixel));
            } else {
                *out++ = static_cast<uint8_t>(RedOf(pixel));
                *out++ = static_cast<uint8_t>(GreenOf(pixel));
                *out++ = static_cast<uint8_t>(BlueOf(pixel));
            }
            if (type != PngColourType::Rgb) *out++ = static_cast<uint8_t>(AlphaOf(pixel));
        }
    }
    return png;
}

}  // namespace

size_t PngPixels::RowBytes() const {
    const int samples = ColourType == PngColourType::Rgb         ? 3
                        : ColourType == PngColourType::Rgba      ? 4
                        : ColourType == PngColourType::GreyAlpha ? 2
                                                                 : 1;
    return (static_cast<size_t>(Width) * samples * BitDepth + 7) / 8;
}

PngPixels ReducePng(const Raster& raster, bool greyAllowed) {
    const Census census = TakeCensus(raster);
    const bool key = KeyHolds(raster, census);
    const bool palette = census.Colours.Fits();
    const int paletteDepth = palette ? PaletteDepth(census.Colours.Colours().size()) : 0;
    if (greyAllowed && census.Grey) {
        if (census.Opaque || key) {
            std::bitset<256> levels = census.OpaqueLevels;
            if (key) levels.set(*census.Key & 0xFF);
            const int depth = GreyDepth(levels);
            if (!palette || depth <= paletteDepth)
                return AsGrey(raster, depth, key ? census.Key : std::nullopt);
        } else if (!palette) {
            return AsChannels(raster, PngColourType::GreyAlpha);
        }
    }
    if (palette) return AsPalette(raster, census.Colours);
    if (census.Opaque) return AsChannels(raster, PngColourType::Rgb);
    if (key) {
        PngPixels png = AsChannels(raster, PngColourType::Rgb);
        PutSixteen(png.Trns, RedOf(*census.Key));
        PutSixteen(png.Trns, GreenOf(*census.Key));
        PutSixteen(png.Trns, BlueOf(*census.Key));
        return png;
    }
    return AsChannels(raster, PngColourType::Rgba);
}

PngPixels PalettePng(const PalettePicture& picture) {
    const OrderedPalette ordered = TranslucentFirst(picture.Palette);
    PngPixels png =
        Laid(picture.Width, picture.Height, PngColourType::Palette, PaletteDepth(ordered.Entries.size()));
    PutPalette(png, ordered.Entries);
    PackSamples(png, [&](int x, int y) { return ordered.NewIndex[picture.Row(y)[x]]; });
    return png;
}

}  // namespace velquo
