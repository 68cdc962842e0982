#include "compress/WorkEstimate.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>

#include <webp/decode.h>

#include "files/Paths.h"
#include "imaging/io/ByteOrder.h"
#include "imaging/io/ByteSource.h"
#include "imaging/formats/HeifRowReader.h"
#include "imaging/formats/ImageDecoder.h"
#include "imaging/formats/JpegFrame.h"
#include "imaging/io/Status.h"
#include "imaging/formats/TiffRowReader.h"

namespace velquo {

namespace {

// The memory an interlaced PNG holds whole while it is decoded: its raster; nothing for a PNG read
// row by row. A BMP holds none either: the row reader streams every kind the program reads, and a
// kind it refuses fails before anything is held.
uint64_t WholePictureBytesOfPng(const ByteSource& source) {
    std::array<uint8_t, 29> head{};
    if (source.ReadAt(0, head) < head.size()) return 0;
    const auto be32 = [&](size_t at) { return uint64_t{ReadBig32(head, at)}; };
    if (head[0] == 0x89 && head[1] == 'P' && std::equal(head.begin() + 12, head.begin() + 16, "IHDR"))
        return head[28] == 1 ? 4 * be32(16) * be32(20) : 0;
    return 0;
}

// A newer format's reader, made for its look at the header alone.
template <typename Reader>
SourceEstimate EstimateByReader(const Reader& reader, uint64_t microsecondsPerMegapixel) {
    const uint64_t pixels = static_cast<uint64_t>(reader.Width()) * static_cast<uint64_t>(reader.Height());
    return {pixels * microsecondsPerMegapixel, reader.WholePictureBytes()};
}

std::optional<SourceEstimate> EstimateNewerFormat(const std::filesystem::path& path) {
    try {
        const FileByteSource source(path);
        switch (SniffImageFormat(ReadBytes(source, 0, FormatSniffBytes))) {
            case ImageFormat::Heif: return EstimateByReader(HeifRowReader(source), 40);
            case ImageFormat::Tiff: return EstimateByReader(TiffRowReader(source), 6);
            case ImageFormat::WebP: {
                // The size is in the first chunk's header; the whole picture is held while decoding.
                const std::vector<uint8_t> head = ReadBytes(source, 0, 64);
                int width = 0, height = 0;
                if (!WebPGetInfo(head.data(), head.size(), &width, &height)) return SourceEstimate{};
                const uint64_t pixels = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
                return SourceEstimate{pixels * 12, pixels * 4};
            }
            default: return std::nullopt;
        }
    } catch (const ImagingError&) {
        return SourceEstimate{};  // fails when its turn comes, with the reason
    }
}

}  // namespace

SourceEstimate EstimateSource(const std::string& sourcePath) {
    const std::filesystem::path path = PathFromUtf8(sourcePath);
    std::error_code error;
    const uint64_t bytes = std::filesystem::file_size(path, error);
    if (error) return {};
    if (const std::optional<SourceEstimate> newer = EstimateNewerFormat(path)) return *newer;
    std::optional<JpegFrame> frame;
    uint64_t wholePictureBytes = 0;
    try {
        const FileByteSource source(path);
        frame = FindJpegFrame(source);
        if (!frame) wholePictureBytes = WholePictureBytesOfPng(source);
    } catch (const std::exception&) {
        return {bytes * 20, 0};
    }
    if (!frame) return {bytes * 20, wholePictureBytes};
    // In microseconds per megapixel and per megabyte, as measured: see the header.
    const uint64_t pixels = frame->Width * frame->Height;
    if (!frame->Progressive) return {pixels * 7 / 2 + bytes * 8, 0};
    constexpr uint64_t BlockBytes = 64 * sizeof(int16_t);
    return {pixels * 8 + bytes * 20, frame->Blocks * BlockBytes};
}

}  // namespace velquo
