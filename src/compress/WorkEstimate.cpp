#include "compress/WorkEstimate.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>

#include <webp/decode.h>
#include <optional>

#include "files/Paths.h"
#include "imaging/ByteSource.h"
#include "imaging/HeifRowReader.h"
#include "imaging/ImageDecoder.h"
#include "imaging/Status.h"
#include "imaging/TiffRowReader.h"

namespace velquo {

namespace {

struct JpegFrame {
    uint64_t Width = 0, Height = 0;
    bool Progressive = false;
    uint64_t Blocks = 0;  // 8 × 8 blocks of all components, as the decoder lays them out
};

// The components' sampling factors (after the frame's sizes) give each one's count of blocks.
bool ReadComponents(std::ifstream& in, JpegFrame& frame) {
    unsigned char count = 0;
    if (!in.read(reinterpret_cast<char*>(&count), 1) || count == 0) return false;
    std::array<unsigned char, 3 * 255> components{};
    if (!in.read(reinterpret_cast<char*>(components.data()), 3 * count)) return false;
    uint64_t maxH = 1, maxV = 1;
    for (int c = 0; c < count; ++c) {
        maxH = std::max<uint64_t>(maxH, components[3 * c + 1] >> 4);
        maxV = std::max<uint64_t>(maxV, components[3 * c + 1] & 15);
    }
    for (int c = 0; c < count; ++c) {
        const uint64_t h = components[3 * c + 1] >> 4, v = components[3 * c + 1] & 15;
        frame.Blocks +=
            (frame.Width * h + maxH * 8 - 1) / (maxH * 8) * ((frame.Height * v + maxV * 8 - 1) / (maxV * 8));
    }
    return true;
}

// Walks the markers from the start of the file to the frame header, stepping over every section
// by its length. False when the stream is no JPEG or ends before a frame.
bool ReadJpegFrame(std::ifstream& in, JpegFrame& frame) {
    std::array<unsigned char, 2> start{};
    if (!in.read(reinterpret_cast<char*>(start.data()), 2) || start[0] != 0xFF || start[1] != 0xD8)
        return false;
    for (int sections = 0; sections < 1000; ++sections) {
        std::array<unsigned char, 4> head{};
        if (!in.read(reinterpret_cast<char*>(head.data()), 4) || head[0] != 0xFF) return false;
        const unsigned marker = head[1];
        const std::streamoff length = head[2] << 8 | head[3];
        const bool isFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (isFrame) {
            std::array<unsigned char, 5> sizes{};
            if (!in.read(reinterpret_cast<char*>(sizes.data()), 5)) return false;
            frame.Height = static_cast<uint64_t>(sizes[1] << 8 | sizes[2]);
            frame.Width = static_cast<uint64_t>(sizes[3] << 8 | sizes[4]);
            frame.Progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
            return ReadComponents(in, frame);
        }
        if (marker == 0xDA || marker == 0xD9 || length < 2) return false;
        if (!in.seekg(length - 2, std::ios::cur)) return false;
    }
    return false;
}

// The memory a PNG or BMP holds whole while it is decoded: an interlaced PNG's raster, a BMP's
// picture as Qt reads it plus the raster it becomes; nothing for a PNG read row by row.
uint64_t WholePictureBytesOfPngOrBmp(std::ifstream& in) {
    std::array<unsigned char, 30> head{};
    in.clear();
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return 0;
    const auto be32 = [&](size_t at) {
        return uint64_t{head[at]} << 24 | uint64_t{head[at + 1]} << 16 | uint64_t{head[at + 2]} << 8 |
               head[at + 3];
    };
    const auto le32 = [&](size_t at) {
        return static_cast<int32_t>(head[at] | head[at + 1] << 8 | head[at + 2] << 16 |
                                    uint32_t{head[at + 3]} << 24);
    };
    if (head[0] == 0x89 && head[1] == 'P' && std::equal(head.begin() + 12, head.begin() + 16, "IHDR"))
        return head[28] == 1 ? 4 * be32(16) * be32(20) : 0;
    if (head[0] == 'B' && head[1] == 'M' && le32(14) >= 40) {
        const int64_t width = le32(18), height = le32(22);
        if (width <= 0 || height == 0) return 0;
        return 8 * static_cast<uint64_t>(width) * static_cast<uint64_t>(height < 0 ? -height : height);
    }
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
    std::ifstream in(path, std::ios::binary);
    JpegFrame frame;
    if (!in) return {bytes * 20, 0};
    if (!ReadJpegFrame(in, frame)) return {bytes * 20, WholePictureBytesOfPngOrBmp(in)};
    // In microseconds per megapixel and per megabyte, as measured: see the header.
    const uint64_t pixels = frame.Width * frame.Height;
    if (!frame.Progressive) return {pixels * 7 / 2 + bytes * 8, 0};
    constexpr uint64_t BlockBytes = 64 * sizeof(int16_t);
    return {pixels * 8 + bytes * 20, frame.Blocks * BlockBytes};
}

}  // namespace velquo
