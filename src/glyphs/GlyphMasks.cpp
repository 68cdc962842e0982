#include "glyphs/GlyphMasks.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <new>

#include FT_GLYPH_H
#include FT_STROKER_H

namespace velquo {

namespace {

// One glyph's coverage at its place in the plane.
struct Coverage {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    std::vector<uint8_t> Levels;
};

struct GlyphDeleter {
    void operator()(FT_Glyph glyph) const { FT_Done_Glyph(glyph); }
};
using GlyphHandle = std::unique_ptr<FT_GlyphRec, GlyphDeleter>;

struct StrokerDeleter {
    void operator()(FT_Stroker stroker) const { FT_Stroker_Done(stroker); }
};

// glyph rendered anti-aliased, its origin at (x, baseline) of the plane. The glyph is consumed.
void Render(GlyphHandle glyph, int x, int baseline, std::vector<Coverage>& out) {
    FT_Glyph image = glyph.release();
    if (FT_Glyph_To_Bitmap(&image, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
        FT_Done_Glyph(image);
        return;
    }
    const GlyphHandle owned(image);
    const auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(image);
    const FT_Bitmap& bitmap = bitmapGlyph->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.width == 0 || bitmap.rows == 0) return;
    Coverage coverage{x + bitmapGlyph->left,
                      baseline - bitmapGlyph->top,
                      static_cast<int>(bitmap.width),
                      static_cast<int>(bitmap.rows),
                      {}};
    coverage.Levels.resize(static_cast<size_t>(coverage.Width) * coverage.Height);
    // A negative pitch stores the rows from the bottom up.
    const unsigned char* row = bitmap.pitch >= 0
                                   ? bitmap.buffer
                                   : bitmap.buffer + static_cast<ptrdiff_t>(bitmap.rows - 1) * -bitmap.pitch;
    for (int y = 0; y < coverage.Height; ++y, row += bitmap.pitch)
        std::copy_n(row, coverage.Width,
                    coverage.Levels.begin() + static_cast<ptrdiff_t>(y) * coverage.Width);
    out.push_back(std::move(coverage));
}

// The pieces laid into one mask of the given rectangle, the strongest coverage kept where they meet.
std::vector<uint8_t> Combine(const std::vector<Coverage>& pieces, const CoverageMasks& frame) {
    std::vector<uint8_t> mask(static_cast<size_t>(frame.Width) * frame.Height, 0);
    for (const Coverage& piece : pieces)
        for (int y = 0; y < piece.Height; ++y) {
            const uint8_t* in = piece.Levels.data() + static_cast<size_t>(y) * piece.Width;
            uint8_t* out = mask.data() + static_cast<size_t>(piece.Top - frame.Top + y) * frame.Width +
                           (piece.Left - frame.Left);
            for (int x = 0; x < piece.Width; ++x) out[x] = std::max(out[x], in[x]);
        }
    return mask;
}

int64_t FloorDiv64(int64_t v) {
    return v >= 0 ? v / 64 : -((-v + 63) / 64);
}

}  // namespace

CoverageMasks DrawGlyphs(const FreeTypeLibrary& library, const std::vector<GlyphPlacement>& glyphs,
                         int64_t strokeRadius) {
    std::unique_ptr<FT_StrokerRec_, StrokerDeleter> stroker;
    if (strokeRadius > 0) {
        FT_Stroker made = nullptr;
        if (FT_Stroker_New(library.Get(), &made) != 0) throw std::bad_alloc();
        stroker.reset(made);
        FT_Stroker_Set(made, static_cast<FT_Fixed>(strokeRadius), FT_STROKER_LINECAP_ROUND,
                       FT_STROKER_LINEJOIN_ROUND, 0);
    }
    std::vector<Coverage> fills, outlines;
    for (const GlyphPlacement& placement : glyphs) {
        const FT_Face face = placement.Glyph.Face->Face();
        // The whole pixels go to the bitmap's place, the 64ths into the outline itself.
        const int64_t x = placement.OriginX + placement.Glyph.X;
        const int64_t y = placement.Glyph.Y;
        const int64_t wholeX = FloorDiv64(x), wholeY = FloorDiv64(y);
        FT_Vector delta{static_cast<FT_Pos>(x - wholeX * 64), static_cast<FT_Pos>(y - wholeY * 64)};
        FT_Set_Transform(face, nullptr, &delta);
        const FT_Error loaded =
            FT_Load_Glyph(face, placement.Glyph.Id, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
        FT_Set_Transform(face, nullptr, nullptr);
        if (loaded != 0 || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) continue;
        FT_Glyph glyph = nullptr;
        if (FT_Get_Glyph(face->glyph, &glyph) != 0) continue;
        GlyphHandle fill(glyph);
        const int left = static_cast<int>(wholeX);
        const int baseline = static_cast<int>(placement.Baseline - wholeY);
        if (stroker) {
            FT_Glyph widened = nullptr;
            if (FT_Glyph_Copy(fill.get(), &widened) == 0) {
                // The outer border of the stroke: the glyph grown by the radius, holes kept.
                if (FT_Glyph_StrokeBorder(&widened, stroker.get(), 0, 1) == 0)
                    Render(GlyphHandle(widened), left, baseline, outlines);
                else
                    FT_Done_Glyph(widened);
            }
        }
        Render(std::move(fill), left, baseline, fills);
    }

    CoverageMasks masks;
    int left = std::numeric_limits<int>::max(), top = left, right = std::numeric_limits<int>::min(),
        bottom = right;
    for (const auto* pieces : {&fills, &outlines})
        for (const Coverage& c : *pieces) {
            left = std::min(left, c.Left);
            top = std::min(top, c.Top);
            right = std::max(right, c.Left + c.Width);
            bottom = std::max(bottom, c.Top + c.Height);
        }
    if (left >= right || top >= bottom) return masks;
    masks.Left = left, masks.Top = top, masks.Width = right - left, masks.Height = bottom - top;
    masks.Fill = Combine(fills, masks);
    if (stroker) masks.Outline = Combine(outlines, masks);
    return masks;
}

}  // namespace velquo
