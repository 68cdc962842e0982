#pragma once
// What must hold for any bytes handed over as a picture: the decoders give a picture of the size
// they say, or an ImagingError; the row pipeline gives its target size or a named failure. Nothing
// else may escape (an escaping exception ends the fuzzer as a crash would).

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "Require.h"
#include "compress/CompressImage.h"
#include "compress/FitSize.h"
#include "compress/ScalePipeline.h"
#include "imaging/io/ByteSource.h"
#include "imaging/formats/ImageDecoder.h"
#include "imaging/formats/JpegFrame.h"
#include "imaging/formats/JpegRowReader.h"
#include "imaging/formats/PngHead.h"
#include "imaging/Raster.h"
#include "imaging/io/Status.h"

namespace velquo::fuzz {

// Pictures within the budget but larger than this are legitimate and only slow the fuzzer down
// (gigabytes of pixels for a few bytes of input); they are passed over. Larger than the budget
// they must still fail at once, so those are kept.
inline constexpr int64_t FuzzPixelLimit = int64_t{1} << 20;

inline int64_t Unsigned(std::span<const uint8_t> bytes, size_t at, int count, bool bigEndian) {
    int64_t value = 0;
    for (int i = 0; i < count; ++i)
        value |= int64_t{bytes[at + static_cast<size_t>(i)]} << (8 * (bigEndian ? count - 1 - i : i));
    return value;
}

// width × height, saturated beyond the budget (sides up to 2^32 would overflow).
inline int64_t Area(int64_t width, int64_t height) {
    return height != 0 && width > MaxRasterPixels / height ? MaxRasterPixels + 1 : width * height;
}

// The size the header declares, read from the header's bytes (readers may refuse odd headers
// before they would say a size), or 0 when there is none.
inline int64_t DeclaredPixels(std::span<const uint8_t> bytes) {
    switch (SniffImageFormat(bytes)) {
        case ImageFormat::Jpeg:
            try {
                const JpegRowReader reader(bytes);
                return int64_t{reader.StoredWidth()} * reader.StoredHeight();
            } catch (const ImagingError& error) {
                return error.status() == Status::OutOfMemory ? MaxRasterPixels + 1 : 0;
            }
        case ImageFormat::Png:
            if (bytes.size() < 24) return 0;
            return Area(Unsigned(bytes, 16, 4, true), Unsigned(bytes, 20, 4, true));
        case ImageFormat::Bmp: {
            if (bytes.size() < 26) return 0;
            if (Unsigned(bytes, 14, 4, false) == 12)
                return Unsigned(bytes, 18, 2, false) * Unsigned(bytes, 20, 2, false);
            const auto width = static_cast<int32_t>(Unsigned(bytes, 18, 4, false));
            const auto height = static_cast<int32_t>(Unsigned(bytes, 22, 4, false));
            return Area(std::abs(int64_t{width}), std::abs(int64_t{height}));
        }
        // The newer formats' readers say their sizes themselves (NewerFormatChecks.h).
        case ImageFormat::Heif:
        case ImageFormat::WebP:
        case ImageFormat::Tiff:
        case ImageFormat::Unknown: break;
    }
    return 0;
}

inline bool WorthDecoding(std::span<const uint8_t> bytes) {
    const int64_t declared = DeclaredPixels(bytes);
    return declared <= FuzzPixelLimit || declared > MaxRasterPixels;
}

inline void RequireWholeRaster(const Raster& raster) {
    Require(raster.Width > 0 && raster.Height > 0, "a decoded picture has pixels");
    Require(int64_t{raster.Width} * raster.Height <= MaxRasterPixels,
            "a decoded picture is within the budget");
    Require(raster.Pixels.size() == static_cast<size_t>(raster.Width) * static_cast<size_t>(raster.Height),
            "a decoded picture holds width x height pixels");
}

// Bytes served as a file serves them: nothing in memory, so the readers take the paths they take
// for files (the PNG head, a JPEG read as far as its frame deserves).
class SourceNotInMemory final : public ByteSource {
public:
    explicit SourceNotInMemory(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    uint64_t Size() const override { return bytes_.Size(); }
    size_t ReadAt(uint64_t offset, std::span<uint8_t> out) const override {
        return bytes_.ReadAt(offset, out);
    }

private:
    MemoryByteSource bytes_;
};

// What is read of a picture file before decoding is some of its first bytes, never more.
inline void ReadAsAFile(std::span<const uint8_t> bytes) {
    const SourceNotInMemory source(bytes);
    const auto isStart = [&](const std::vector<uint8_t>& read) {
        return read.size() <= bytes.size() && std::equal(read.begin(), read.end(), bytes.begin());
    };
    try {
        Require(isStart(ReadPictureBytes(source)), "a picture file is read from its start");
    } catch (const ImagingError&) {
    }
    const std::vector<uint8_t> head = ReadPngHead(source);
    Require(head.size() <= bytes.size() &&
                std::equal(head.begin(), head.begin() + std::min<size_t>(head.size(), 8), bytes.begin()),
            "a PNG's head is at most the file, its signature first");
    if (const auto frame = FindJpegFrame(source))
        Require(frame->HeaderEnd <= bytes.size(), "a JPEG's frame is within the file");
}

inline void DecodeAnything(std::span<const uint8_t> bytes) {
    ReadAsAFile(bytes);
    if (!WorthDecoding(bytes)) return;
    try {
        RequireWholeRaster(DecodeImage(bytes));
    } catch (const ImagingError&) {
    }
}

// The first three bytes choose the settings, the rest is the picture: a small target (a few per
// cent, or a longer side of at most 64 pixels), either scaling path, any quality a user can type.
struct ScaleRequest {
    Sizing SizeMode = Sizing::Percent;
    int32_t SizeValue = 1;
    int32_t Quality = 90;
    ScalingPath Path = ScalingPath::ShrinkOnLoad;
    bool Encode = true;
};

inline ScaleRequest ReadScaleRequest(std::span<const uint8_t> settings) {
    ScaleRequest request;
    request.SizeMode = (settings[0] & 1) ? Sizing::LongerSide : Sizing::Percent;
    request.SizeValue = request.SizeMode == Sizing::Percent ? 1 + settings[1] % 25 : 1 + settings[1] % 64;
    request.Quality = static_cast<int8_t>(settings[2]);
    request.Path = (settings[0] & 2) ? ScalingPath::Exact : ScalingPath::ShrinkOnLoad;
    request.Encode = (settings[0] & 4) == 0;
    return request;
}

inline void ScaleAnything(std::span<const uint8_t> input) {
    if (input.size() < 3) return;
    const ScaleRequest request = ReadScaleRequest(input.first(3));
    const std::span<const uint8_t> bytes = input.subspan(3);
    if (!WorthDecoding(bytes)) return;
    try {
        if (request.Encode) {
            const std::vector<uint8_t> jpeg = CompressPicture(
                SourceNotInMemory(bytes), request.Quality, request.SizeMode, request.SizeValue, request.Path);
            Require(SniffImageFormat(jpeg) == ImageFormat::Jpeg, "the pipeline writes a JPEG stream");
            return;
        }
        const Raster scaled = ScalePicture(bytes, request.SizeMode, request.SizeValue, request.Path);
        RequireWholeRaster(scaled);
        // The target follows from the stored size alone, whatever path or scaled decode led to it.
        const Raster stored = DecodeImage(bytes);
        int32_t width = stored.Width, height = stored.Height;
        FitSize(request.SizeMode, request.SizeValue, width, height);
        Require(scaled.Width == width && scaled.Height == height,
                "the picture comes out at FitSize's target");
    } catch (const ImagingError&) {
    } catch (const EmptyTargetError&) {
    } catch (const FloatingPointError&) {
    }
}

}  // namespace velquo::fuzz
