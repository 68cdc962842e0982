#include "compress/ScalePipeline.h"

#include <algorithm>
#include <atomic>

#include "compress/CompressImage.h"
#include "compress/RowsAhead.h"
#include "compress/TargetGeometry.h"
#include "imaging/formats/BmpRowReader.h"
#include "imaging/formats/HeifRowReader.h"
#include "imaging/formats/ImageDecoder.h"
#include "imaging/formats/JpegRowReader.h"
#include "imaging/formats/JpegRowWriter.h"
#include "imaging/formats/PngHead.h"
#include "imaging/formats/PngRowReader.h"
#include "imaging/formats/TiffRowReader.h"
#include "imaging/formats/WebpRowReader.h"
#include "imaging/geometry/AreaAverager.h"
#include "imaging/geometry/ResampleTranslucent.h"
#include "imaging/io/Status.h"

namespace velquo {

namespace {

using RowSink = std::function<void(const uint32_t* row)>;
// Told the target size once it is known; gives back where the target rows go.
using SinkForTarget = std::function<RowSink(int width, int height)>;

TargetGeometry TargetSize(int sourceWidth, int sourceHeight, const SizeRequest& size) {
    const TargetGeometry target = TargetFor(size, sourceWidth, sourceHeight);
    if (target.Width == 0 || target.Height == 0) throw EmptyTargetError(target.Width, target.Height);
    return target;
}

// The rows of the part the target keeps, each from its left edge: sink itself when it keeps all.
RowSink CroppedSink(const TargetGeometry& target, const RowSink& sink) {
    if (!target.Crops()) return sink;
    return [&target, &sink, y = 0](const uint32_t* row) mutable {
        if (y >= target.CropTop && y < target.CropTop + target.CropHeight) sink(row + target.CropLeft);
        ++y;
    };
}

// Rows of width × height from next(), scaled to the target size, cut to its part and handed to sink.
// Opaque rows are area-averaged as they are; translucent ones weighed by their alpha
// (TranslucentResampler), growing as the opaque ones grow.
void ScaleRows(int width, int height, const TargetGeometry& target,
               const std::function<const uint32_t*()>& next, const RowSink& sink, bool translucent = false) {
    const RowSink kept = CroppedSink(target, sink);
    if (width == target.Width && height == target.Height) {
        for (int y = 0; y < height; ++y) kept(next());
        return;
    }
    if (translucent) {
        TranslucentResampler resampler(width, height, target.Width, target.Height, kept, Growing::Coverage);
        for (int y = 0; y < height; ++y) resampler.PushRow(next());
        return;
    }
    AreaAverager averager(width, height, target.Width, target.Height, kept);
    for (int y = 0; y < height; ++y) averager.PushRow(next());
}

void ScaleJpeg(std::span<const uint8_t> bytes, const SizeRequest& size, ScalingPath path,
               const ColourPlan& colour, const SinkForTarget& sinkFor, DecodeNotes* notes) {
    JpegRowReader reader(bytes);
    if (colour.CmykRows) reader.RenderCmykThrough(colour.CmykRows);
    const TargetGeometry target = TargetSize(reader.StoredWidth(), reader.StoredHeight(), size);
    const int32_t width = target.Width, height = target.Height;
    const RowSink sink = sinkFor(target.CropWidth, target.CropHeight);
    // At its own size a picture keeps the decoder's exact pixels; anything else is averaged anyway.
    const bool sameSize = width == reader.StoredWidth() && height == reader.StoredHeight();
    if (path == ScalingPath::ShrinkOnLoad && !sameSize)
        reader.SetScale(ShrinkOnLoadEighths(reader.StoredWidth(), reader.StoredHeight(), width, height,
                                            ShrinkOnLoadMinimumFactor),
                        false);
    {
        // The decoder runs a few rows ahead on a thread of its own while this one averages and encodes.
        RowsAhead rows(reader.Width(), reader.Height(), [&reader](uint32_t* row) { reader.ReadRow(row); });
        ScaleRows(
            reader.Width(), reader.Height(), target, [&rows] { return rows.Next(); }, sink);
    }
    // The decoding thread has ended with the rows: its warnings can be read here.
    if (notes && reader.Warnings() > 0) notes->Damaged = true;
}

// Rows from a reader, composed over white unless the alpha is kept and the reader has any, the
// decoder running ahead on its own thread.
template <typename Reader>
void ScaleRowsOf(Reader& reader, const SizeRequest& size, const SinkForTarget& sinkFor, AlphaHandling alpha) {
    const TargetGeometry target = TargetSize(reader.Width(), reader.Height(), size);
    const RowSink sink = sinkFor(target.CropWidth, target.CropHeight);
    const bool translucent = alpha == AlphaHandling::Keep && reader.HasAlpha();
    RowsAhead rows(reader.Width(), reader.Height(), [&reader, translucent](uint32_t* row) {
        reader.ReadRow(row);
        if (!translucent) ComposeOverWhite(row, reader.Width());
    });
    ScaleRows(
        reader.Width(), reader.Height(), target, [&rows] { return rows.Next(); }, sink, translucent);
}

bool AnyTranslucent(const Raster& raster) {
    return std::any_of(raster.Pixels.begin(), raster.Pixels.end(),
                       [](uint32_t p) { return AlphaOf(p) != 255; });
}

void ScaleDecoded(std::span<const uint8_t> bytes, const SizeRequest& size, const SinkForTarget& sinkFor,
                  DecodeNotes* notes, AlphaHandling alpha) {
    Raster source = DecodeImage(bytes, notes);
    const bool translucent = alpha == AlphaHandling::Keep && AnyTranslucent(source);
    if (!translucent) ComposeOverWhite(source);
    const TargetGeometry target = TargetSize(source.Width, source.Height, size);
    int y = 0;
    ScaleRows(
        source.Width, source.Height, target, [&] { return source.Row(y++); },
        sinkFor(target.CropWidth, target.CropHeight), translucent);
}

// sinkFor's rows rendered by the plan's row step on their way, when it has one.
SinkForTarget RenderingSinks(const ColourPlan& colour, const SinkForTarget& sinkFor) {
    if (!colour.ArgbRows) return sinkFor;
    return [&colour, &sinkFor](int width, int height) -> RowSink {
        return [&colour, sink = sinkFor(width, height),
                rendered = std::vector<uint32_t>(static_cast<size_t>(width))](const uint32_t* row) mutable {
            std::copy_n(row, rendered.size(), rendered.data());
            colour.RenderRow(rendered.data(), static_cast<int>(rendered.size()));
            sink(rendered.data());
        };
    };
}

// What of a source stays in memory while it is scaled: a JPEG as far as it is worth reading, a
// WebP whole; a PNG the chunks before its pixel data that matter; a BMP, a HEIF or a TIFF nothing,
// their bytes being read from the source where the readers need them (those readers are made
// here, with the one look at the file that also refuses a kind they do not take). The format is
// sniffed first: a file that is no picture fails before more of it is read. A source already in
// memory is used where it is.
struct HeldBytes {
    ImageFormat Format = ImageFormat::Unknown;
    std::unique_ptr<BmpRowReader> Bmp;  // the reader of a BMP
    std::unique_ptr<HeifRowReader> Heif;
    std::unique_ptr<TiffRowReader> Tiff;
    std::unique_ptr<WebpRowReader> Webp;
    std::vector<uint8_t> Owned;
    std::span<const uint8_t> Bytes;
};

HeldBytes Hold(const ByteSource& source) {
    HeldBytes held;
    held.Format = SniffImageFormat(ReadBytes(source, 0, FormatSniffBytes));
    if (held.Format == ImageFormat::Unknown) throw ImagingError(Status::UnknownImageFormat);
    if (held.Format == ImageFormat::Bmp) held.Bmp = BmpRowReader::For(source);
    if (held.Format == ImageFormat::Heif) held.Heif = std::make_unique<HeifRowReader>(source);
    if (held.Format == ImageFormat::Tiff) held.Tiff = std::make_unique<TiffRowReader>(source);
    held.Bytes = source.InMemory();
    if (held.Bytes.empty()) {
        if (held.Format == ImageFormat::Png)
            held.Owned = ReadPngHead(source);
        else if (held.Format == ImageFormat::WebP)
            held.Owned = ReadWebpFile(source);
        else if (!held.Bmp && !held.Heif && !held.Tiff)
            held.Owned = ReadPictureBytes(source);
        held.Bytes = held.Owned;
    }
    if (held.Format == ImageFormat::WebP) held.Webp = std::make_unique<WebpRowReader>(held.Bytes);
    return held;
}

// The colour plan for what Hold found: from the reader for the formats a library reads, from the
// bytes for the others.
ColourPlan PlanHeldColour(const HeldBytes& held, ProfileHandling profiles) {
    if (held.Heif) return PlanColour(held.Heif->Profile(), profiles);
    if (held.Tiff) return PlanColour(held.Tiff->Profile(), profiles);
    if (held.Webp) return PlanColour(held.Webp->Profile(), profiles);
    return PlanColour(held.Bytes, profiles);
}

void Scale(const ByteSource& source, HeldBytes& held, const SizeRequest& size, ScalingPath path,
           const ColourPlan& colour, const SinkForTarget& sinkFor, DecodeNotes* notes = nullptr,
           AlphaHandling alpha = AlphaHandling::OverWhite) {
    const SinkForTarget sinks = RenderingSinks(colour, sinkFor);
    switch (held.Format) {
        case ImageFormat::Jpeg: ScaleJpeg(held.Bytes, size, path, colour, sinks, notes); return;
        case ImageFormat::Png: {
            PngRowReader reader(source);
            ScaleRowsOf(reader, size, sinks, alpha);
            return;
        }
        case ImageFormat::Bmp:
            if (held.Bmp) {
                ScaleRowsOf(*held.Bmp, size, sinks, alpha);
                // The decoding thread has ended with the rows: what it met can be read here.
                if (notes && held.Bmp->Damaged()) notes->Damaged = true;
                return;
            }
            break;
        case ImageFormat::Heif:
            ScaleRowsOf(*held.Heif, size, sinks, alpha);
            if (notes && held.Heif->Damaged()) notes->Damaged = true;
            return;
        case ImageFormat::Tiff:
            if (colour.CmykRows) held.Tiff->RenderCmykThrough(colour.CmykRows);
            ScaleRowsOf(*held.Tiff, size, sinks, alpha);
            return;
        case ImageFormat::WebP: ScaleRowsOf(*held.Webp, size, sinks, alpha); return;
        default: break;
    }
    ScaleDecoded(held.Bytes, size, sinks, notes, alpha);
}

std::atomic<ScalingPath> defaultPath{ScalingPath::ShrinkOnLoad};

}  // namespace

ScalingPath DefaultScalingPath() {
    return defaultPath.load();
}
void SetDefaultScalingPath(ScalingPath path) {
    defaultPath.store(path);
}

std::vector<uint8_t> CompressPicture(const ByteSource& source, const JpegSettings& jpeg,
                                     const SizeRequest& size, ScalingPath path, ProfileHandling profiles,
                                     DecodeNotes* notes) {
    HeldBytes held = Hold(source);
    const ColourPlan colour = PlanHeldColour(held, profiles);
    std::unique_ptr<JpegRowWriter> writer;
    Scale(
        source, held, size, path, colour,
        [&](int width, int height) {
            writer = std::make_unique<JpegRowWriter>(width, height, jpeg, colour.CarriedProfile);
            return [&writer](const uint32_t* row) { writer->WriteRow(row); };
        },
        notes);
    return writer->Finish();
}

std::vector<uint8_t> CompressPicture(const ByteSource& source, int32_t quality, Sizing sizeMode,
                                     int32_t sizeValue, ScalingPath path, ProfileHandling profiles,
                                     DecodeNotes* notes) {
    return CompressPicture(source, JpegSettings{quality, false}, SizeRequest{sizeMode, sizeValue}, path,
                           profiles, notes);
}

std::vector<uint8_t> CompressPicture(std::span<const uint8_t> bytes, int32_t quality, Sizing sizeMode,
                                     int32_t sizeValue, ScalingPath path, ProfileHandling profiles,
                                     DecodeNotes* notes) {
    return CompressPicture(MemoryByteSource(bytes), quality, sizeMode, sizeValue, path, profiles, notes);
}

ScaledPicture ScaleForEncoding(const ByteSource& source, const SizeRequest& size, ScalingPath path,
                               ProfileHandling profiles, DecodeNotes* notes, AlphaHandling alpha) {
    HeldBytes held = Hold(source);
    ColourPlan colour = PlanHeldColour(held, profiles);
    ScaledPicture scaled;
    int y = 0;
    Scale(
        source, held, size, path, colour,
        [&](int width, int height) {
            scaled.Pixels = Raster(width, height);
            return
                [&](const uint32_t* row) { std::copy_n(row, scaled.Pixels.Width, scaled.Pixels.Row(y++)); };
        },
        notes, alpha);
    scaled.CarriedProfile = std::move(colour.CarriedProfile);
    return scaled;
}

ScaledPicture ScaleForEncoding(const ByteSource& source, Sizing sizeMode, int32_t sizeValue, ScalingPath path,
                               ProfileHandling profiles, DecodeNotes* notes) {
    return ScaleForEncoding(source, SizeRequest{sizeMode, sizeValue}, path, profiles, notes);
}

Raster ScalePicture(std::span<const uint8_t> bytes, Sizing sizeMode, int32_t sizeValue, ScalingPath path,
                    ProfileHandling profiles) {
    return ScaleForEncoding(MemoryByteSource(bytes), sizeMode, sizeValue, path, profiles).Pixels;
}

}  // namespace velquo
