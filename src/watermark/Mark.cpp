#include "watermark/Mark.h"

#include <algorithm>
#include <deque>
#include <mutex>

#include "exif/ViewerOrientation.h"
#include "files/Paths.h"
#include "glyphs/TextPainter.h"
#include "imaging/geometry/Draw.h"
#include "imaging/formats/ImageDecoder.h"
#include "imaging/geometry/Orientation.h"
#include "imaging/geometry/ResampleTranslucent.h"
#include "imaging/geometry/Rotate.h"
#include "watermark/MarkPlacement.h"

namespace velquo {

namespace {

constexpr uint32_t PureGreen = 0xFF00FF00u;

// The watermark picture upright, as a viewer shows it.
Raster ReadMarkPicture(const std::string& path) {
    const std::vector<uint8_t> bytes = ReadImageFile(PathFromUtf8(path));
    Raster picture = DecodeImage(bytes);
    const int orientation = ViewerOrientation(bytes);
    return orientation == OrientationAsStored ? picture : Oriented(picture, orientation);
}

// Pure green made transparent before anything blends it with its neighbours, so that no green
// fringe is left when the picture is resampled or turned.
void KeyOutGreen(Raster& picture) {
    for (uint32_t& pixel : picture.Pixels)
        if ((pixel & 0x00FFFFFFu) == (PureGreen & 0x00FFFFFFu)) pixel = 0;
}

// The rasters made for the last few sizes, the oldest let go first.
class RecentRasters {
public:
    struct Key {
        int Width = 0, Height = 0, Align = 0, Degrees = 0;
        bool operator==(const Key&) const = default;
    };

    std::shared_ptr<const Raster> Find(const Key& key) const {
        for (const auto& [k, raster] : entries_)
            if (k == key) return raster;
        return nullptr;
    }
    void Keep(const Key& key, std::shared_ptr<const Raster> raster) {
        if (entries_.size() == Kept) entries_.pop_front();
        entries_.emplace_back(key, std::move(raster));
    }

private:
    // A batch holds few sizes in a row; a turned text can take as much memory as a picture.
    static constexpr size_t Kept = 4;
    std::deque<std::pair<Key, std::shared_ptr<const Raster>>> entries_;
};

}  // namespace

struct Mark::Parts {
    MarkOptions Options;
    std::string PicturePath;
    std::unique_ptr<TextPainter> Painter;
    std::mutex Mutex;
    std::shared_ptr<const Raster> Keyed;  // the picture, read once, pure green made transparent
    RecentRasters Sized, Turned;

    std::shared_ptr<const Raster> Upright(int pictureWidth, int pictureHeight, TextAlign align, double scale);
    std::shared_ptr<const Raster> ForTile(const std::shared_ptr<const Raster>& upright, TextAlign align);
};

std::shared_ptr<const Raster> Mark::Parts::Upright(int pictureWidth, int pictureHeight, TextAlign align,
                                                   double scale) {
    if (Painter) {
        const int percent = Options.SizePercent.value_or(DefaultTextSizePercent);
        const int em = std::max(1, PercentOfLength(percent, std::min(pictureWidth, pictureHeight)));
        const RecentRasters::Key key{em, 0, static_cast<int>(align), 0};
        if (auto found = Sized.Find(key)) return found;
        auto text = std::make_shared<const Raster>(Painter->Paint(em, align));
        Sized.Keep(key, text);
        return text;
    }
    if (!Keyed) {
        Raster picture = ReadMarkPicture(PicturePath);
        KeyOutGreen(picture);
        Keyed = std::make_shared<const Raster>(std::move(picture));
    }
    MarkSize size{Keyed->Width, Keyed->Height};
    if (Options.SizePercent)
        size = FittedMarkSize(*Options.SizePercent, pictureWidth, Keyed->Width, Keyed->Height);
    else if (scale != 1.0)
        size = {std::max(1, static_cast<int>(Keyed->Width * scale + 0.5)),
                std::max(1, static_cast<int>(Keyed->Height * scale + 0.5))};
    if (size.Width == Keyed->Width && size.Height == Keyed->Height) return Keyed;
    const RecentRasters::Key key{size.Width, size.Height, 0, 0};
    if (auto found = Sized.Find(key)) return found;
    auto resized = std::make_shared<const Raster>(ResampleTranslucent(*Keyed, size.Width, size.Height));
    Sized.Keep(key, resized);
    return resized;
}

std::shared_ptr<const Raster> Mark::Parts::ForTile(const std::shared_ptr<const Raster>& upright,
                                                   TextAlign align) {
    const RecentRasters::Key key{upright->Width, upright->Height, static_cast<int>(align),
                                 Options.AngleDegrees};
    if (auto found = Turned.Find(key)) return found;
    auto turned = std::make_shared<const Raster>(Rotated(*upright, Options.AngleDegrees));
    Turned.Keep(key, turned);
    return turned;
}

Mark::Mark(const MarkOptions& options, const std::string& picturePath, FontCatalog* catalog)
    : parts_(std::make_unique<Parts>()) {
    parts_->Options = options;
    parts_->PicturePath = picturePath;
    if (options.Kind == MarkKind::Text) {
        std::unique_ptr<FontCatalog> system;
        if (catalog == nullptr) {
            system = SystemFontCatalog();
            catalog = system.get();
        }
        parts_->Painter = std::make_unique<TextPainter>(options.Text, *catalog);
    }
}

Mark::~Mark() = default;

const MarkOptions& Mark::Options() const {
    return parts_->Options;
}

std::vector<FontFile> Mark::FontsUsed() const {
    return parts_->Painter ? parts_->Painter->FontsUsed() : std::vector<FontFile>{};
}

void Mark::DrawOn(Raster& canvas, int position, float alphaScale, double previewScale) {
    const MarkOptions& options = parts_->Options;
    if (options.PlainPicture() && previewScale == 1.0) {
        // Read afresh and drawn at its own size, keyed as it is drawn.
        const Raster mark = ReadMarkPicture(parts_->PicturePath);
        if (const auto origin =
                WatermarkOrigin(position, canvas.Width, canvas.Height, mark.Width, mark.Height))
            DrawImage(canvas, mark, origin->X, origin->Y, ImageAttributes{PureGreen, alphaScale});
        return;
    }
    const TextAlign align = AlignFor(position, options.Tile);
    const bool placed = position >= 1 && position <= 5;
    std::shared_ptr<const Raster> upright, turned;
    {
        const std::lock_guard lock(parts_->Mutex);
        upright = parts_->Upright(canvas.Width, canvas.Height, align, previewScale);
        if (options.Tile && placed) turned = parts_->ForTile(upright, align);
    }
    if (!placed) return;
    const ImageAttributes attributes{std::nullopt, alphaScale};
    const int shorter = std::min(canvas.Width, canvas.Height);
    if (options.Tile) {
        const int gap = PercentOfLength(options.GapPercent, shorter);
        for (const CanvasPoint& at : TileOrigins(canvas.Width, canvas.Height, upright->Width, upright->Height,
                                                 turned->Width, turned->Height, options.AngleDegrees, gap))
            DrawImage(canvas, *turned, at.X, at.Y, attributes);
        return;
    }
    const int margin = PercentOfLength(options.MarginPercent, shorter);
    if (const auto origin =
            MarginedOrigin(position, canvas.Width, canvas.Height, upright->Width, upright->Height, margin))
        DrawImage(canvas, *upright, origin->X, origin->Y, attributes);
}

}  // namespace velquo
