#include "glyphs/GlyphMasks.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <new>

#include FT_GLYPH_H
#include FT_STROKER_H

#include "imaging/Raster.h"
#include "imaging/io/Status.h"

namespace velquo {

namespace {

struct GlyphDeleter {
    void operator()(FT_Glyph glyph) const { FT_Done_Glyph(glyph); }
};
using GlyphHandle = std::unique_ptr<FT_GlyphRec, GlyphDeleter>;

struct StrokerDeleter {
    void operator()(FT_Stroker stroker) const { FT_Stroker_Done(stroker); }
};

// A rectangle of the plane, in whole pixels; y grows downwards.
struct PixelBox {
    int64_t Left = std::numeric_limits<int64_t>::max(), Top = Left;
    int64_t Right = std::numeric_limits<int64_t>::min(), Bottom = Right;

    bool Empty() const { return Left >= Right || Top >= Bottom; }
    void Add(const PixelBox& box) {
        if (box.Empty()) return;
        Left = std::min(Left, box.Left), Top = std::min(Top, box.Top);
        Right = std::max(Right, box.Right), Bottom = std::max(Bottom, box.Bottom);
    }
    bool operator==(const PixelBox&) const = default;
};

// A glyph's outline, still unrendered, with its origin at (X, Baseline) of the plane.
struct Outline {
    GlyphHandle Glyph;
    int64_t X = 0, Baseline = 0;

    // The pixels its anti-aliased rendering covers: FreeType renders an outline into its control
    // box grid-fitted to whole pixels, so the box is known before a byte of it is drawn.
    PixelBox Box() const {
        FT_BBox box;
        FT_Glyph_Get_CBox(Glyph.get(), FT_GLYPH_BBOX_PIXELS, &box);
        return {X + box.xMin, Baseline - box.yMax, X + box.xMax, Baseline - box.yMin};
    }
};

int64_t FloorDiv64(int64_t v) {
    return v >= 0 ? v / 64 : -((-v + 63) / 64);
}

// The glyphs' outlines placed in the plane, and each widened by the stroker when there is one.
void LoadOutlines(const std::vector<GlyphPlacement>& glyphs, FT_Stroker stroker, std::vector<Outline>& fills,
                  std::vector<Outline>& widened) {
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
        // A blank (a space) has no outline to draw, nor to keep while the others are placed.
        if (loaded != 0 || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE ||
            face->glyph->outline.n_points == 0)
            continue;
        FT_Glyph glyph = nullptr;
        if (FT_Get_Glyph(face->glyph, &glyph) != 0) continue;
        Outline fill{GlyphHandle(glyph), wholeX, placement.Baseline - wholeY};
        if (stroker != nullptr) {
            FT_Glyph copy = nullptr;
            if (FT_Glyph_Copy(fill.Glyph.get(), &copy) == 0) {
                // The outer border of the stroke: the glyph grown by the radius, holes kept.
                if (FT_Glyph_StrokeBorder(&copy, stroker, 0, 1) == 0)
                    widened.push_back({GlyphHandle(copy), fill.X, fill.Baseline});
                else
                    FT_Done_Glyph(copy);
            }
        }
        fills.push_back(std::move(fill));
    }
}

// Each outline rendered anti-aliased, one at a time, into mask over frame, the strongest coverage
// kept where glyphs meet. Returns the box the rendered bitmaps cover.
PixelBox RenderInto(std::vector<Outline>& outlines, const PixelBox& frame, std::vector<uint8_t>& mask) {
    const int64_t frameWidth = frame.Right - frame.Left;
    PixelBox drawn;
    for (Outline& outline : outlines) {
        FT_Glyph image = outline.Glyph.release();
        if (FT_Glyph_To_Bitmap(&image, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
            FT_Done_Glyph(image);
            continue;
        }
        const GlyphHandle owned(image);
        const auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(image);
        const FT_Bitmap& bitmap = bitmapGlyph->bitmap;
        if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.width == 0 || bitmap.rows == 0) continue;
        const PixelBox box{outline.X + bitmapGlyph->left, outline.Baseline - bitmapGlyph->top,
                           outline.X + bitmapGlyph->left + bitmap.width,
                           outline.Baseline - bitmapGlyph->top + bitmap.rows};
        // A negative pitch stores the rows from the bottom up.
        const unsigned char* row =
            bitmap.pitch >= 0 ? bitmap.buffer
                              : bitmap.buffer + static_cast<ptrdiff_t>(bitmap.rows - 1) * -bitmap.pitch;
        // Within the frame always, as the box foretold; clipped all the same.
        const int64_t left = std::max(box.Left, frame.Left), right = std::min(box.Right, frame.Right);
        drawn.Add({left, std::max(box.Top, frame.Top), right, std::min(box.Bottom, frame.Bottom)});
        for (int64_t y = box.Top; y < box.Bottom; ++y, row += bitmap.pitch) {
            if (y < frame.Top || y >= frame.Bottom) continue;
            uint8_t* out = mask.data() + (y - frame.Top) * frameWidth;
            for (int64_t x = left; x < right; ++x)
                out[x - frame.Left] = std::max(out[x - frame.Left], row[x - box.Left]);
        }
    }
    return drawn;
}

// mask over frame cut down to the box inside it.
std::vector<uint8_t> Cut(const std::vector<uint8_t>& mask, const PixelBox& frame, const PixelBox& box) {
    const int64_t frameWidth = frame.Right - frame.Left, width = box.Right - box.Left;
    std::vector<uint8_t> cut(static_cast<size_t>(width * (box.Bottom - box.Top)));
    for (int64_t y = box.Top; y < box.Bottom; ++y)
        std::copy_n(mask.data() + (y - frame.Top) * frameWidth + (box.Left - frame.Left), width,
                    cut.data() + (y - box.Top) * width);
    return cut;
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
    std::vector<Outline> fills, outlines;
    LoadOutlines(glyphs, stroker.get(), fills, outlines);

    // The frame is known from the outlines alone: a text too large to draw is refused before its
    // masks, or any glyph's bitmap, take memory.
    PixelBox frame;
    for (const auto* pieces : {&fills, &outlines})
        for (const Outline& outline : *pieces) frame.Add(outline.Box());
    CoverageMasks masks;
    if (frame.Empty()) return masks;
    CheckRasterBudget(frame.Right - frame.Left, frame.Bottom - frame.Top);
    const size_t area = static_cast<size_t>((frame.Right - frame.Left) * (frame.Bottom - frame.Top));
    try {
        masks.Fill.assign(area, 0);
        if (stroker) masks.Outline.assign(area, 0);
    } catch (const std::bad_alloc&) {
        throw ImagingError(Status::OutOfMemory);
    }
    PixelBox drawn = RenderInto(fills, frame, masks.Fill);
    drawn.Add(RenderInto(outlines, frame, masks.Outline));
    if (drawn.Empty()) return {};
    if (drawn != frame) {
        // A glyph FreeType declined to render (one beyond its size limit) leaves no room behind.
        masks.Fill = Cut(masks.Fill, frame, drawn);
        if (stroker) masks.Outline = Cut(masks.Outline, frame, drawn);
    }
    masks.Left = drawn.Left, masks.Top = drawn.Top;
    masks.Width = static_cast<int>(drawn.Right - drawn.Left);
    masks.Height = static_cast<int>(drawn.Bottom - drawn.Top);
    return masks;
}

}  // namespace velquo
