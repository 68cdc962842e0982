#include "imaging/formats/JpegFrame.h"

#include <algorithm>
#include <array>

#include "imaging/io/BufferedByteReader.h"
#include "imaging/io/ByteOrder.h"

namespace velquo {

namespace {

// Huffman codes of up to 16 bits, magnitudes of up to 15, a bit more for every refinement scan,
// every 0xFF byte stuffed: real streams take one or two bytes a coefficient; 16 leaves room for
// any encoder.
constexpr uint64_t MaxBytesPerCoefficient = 16;
// Tables, restart markers and segments between the scans.
constexpr uint64_t BetweenScansBytes = uint64_t{16} << 20;

bool IsFrameMarker(uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool IsProgressive(uint8_t marker) {
    return marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
}

bool ReadByte(BufferedByteReader& reader, uint8_t& byte) {
    return reader.Read(std::span(&byte, 1)) == 1;
}

// The next marker's code, past stray bytes and fill bytes, as jpeglib's next_marker finds it.
bool NextMarker(BufferedByteReader& reader, uint8_t& marker) {
    uint8_t byte = 0;
    for (;;) {
        if (!reader.SkipTo(0xFF, MaxJpegHeadBytes)) return false;
        reader.Skip(1);
        do {
            if (!ReadByte(reader, byte)) return false;
        } while (byte == 0xFF);
        if (byte != 0x00) break;  // a stuffed 0xFF among stray bytes
    }
    marker = byte;
    return true;
}

// The frame header's sizes and components, read after its marker and length.
bool ReadFrameHeader(BufferedByteReader& reader, JpegFrame& frame) {
    std::array<uint8_t, 6> sizes{};
    if (reader.Read(sizes) < sizes.size()) return false;
    frame.Height = ReadBig16(sizes, 1);
    frame.Width = ReadBig16(sizes, 3);
    frame.Components = sizes[5];
    if (frame.Components == 0) return false;
    std::array<uint8_t, 3 * 255> components{};
    const size_t componentBytes = 3 * static_cast<size_t>(frame.Components);
    if (reader.Read(std::span(components).first(componentBytes)) < componentBytes) return false;
    uint64_t maxH = 1, maxV = 1;
    for (int c = 0; c < frame.Components; ++c) {
        maxH = std::max<uint64_t>(maxH, components[3 * c + 1] >> 4);
        maxV = std::max<uint64_t>(maxV, components[3 * c + 1] & 15);
    }
    for (int c = 0; c < frame.Components; ++c) {
        const uint64_t h = components[3 * c + 1] >> 4, v = components[3 * c + 1] & 15;
        frame.Blocks +=
            (frame.Width * h + maxH * 8 - 1) / (maxH * 8) * ((frame.Height * v + maxV * 8 - 1) / (maxV * 8));
    }
    frame.HeaderEnd = reader.Offset();
    return true;
}

}  // namespace

std::optional<JpegFrame> FindJpegFrame(const ByteSource& source) {
    BufferedByteReader reader(source);
    std::array<uint8_t, 2> start{};
    if (reader.Read(start) < start.size() || start[0] != 0xFF || start[1] != 0xD8) return std::nullopt;
    uint8_t marker = 0;
    while (reader.Offset() <= MaxJpegHeadBytes && NextMarker(reader, marker)) {
        if (marker == 0xDA || marker == 0xD9 || marker == 0xD8) return std::nullopt;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        std::array<uint8_t, 2> length{};
        if (reader.Read(length) < length.size()) return std::nullopt;
        const unsigned segmentLength = ReadBig16(length, 0);
        if (segmentLength < 2) return std::nullopt;
        if (IsFrameMarker(marker)) {
            JpegFrame frame;
            frame.Progressive = IsProgressive(marker);
            if (!ReadFrameHeader(reader, frame)) return std::nullopt;
            return frame;
        }
        reader.Skip(segmentLength - 2);
    }
    return std::nullopt;
}

uint64_t JpegBytesWorthReading(const ByteSource& source) {
    const std::optional<JpegFrame> frame = FindJpegFrame(source);
    const uint64_t worth =
        frame ? frame->HeaderEnd + frame->Blocks * 64 * MaxBytesPerCoefficient + BetweenScansBytes
              : MaxJpegHeadBytes;
    return std::min(source.Size(), worth);
}

}  // namespace velquo
