#include "imaging/formats/JpegSegments.h"

#include <cstring>

#include "imaging/io/ByteOrder.h"

namespace velquo {

JpegSegmentWalk::JpegSegmentWalk(std::span<const uint8_t> jpeg) : jpeg_(jpeg), at_(2) {
    if (jpeg.size() < 2 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) at_ = jpeg.size();
}

std::optional<JpegSegment> JpegSegmentWalk::Next() {
    JpegSegment segment;
    segment.Start = at_;
    uint64_t at = at_;
    for (;;) {
        if (!FitsWithin(jpeg_.size(), at, 2) || jpeg_[at] != 0xFF) return std::nullopt;
        if (jpeg_[at + 1] != 0xFF) break;
        ++at;  // a fill byte
    }
    segment.MarkerAt = at + 1;
    segment.Marker = jpeg_[at + 1];
    if (!JpegSegment::Standalone(segment.Marker)) {
        if (!FitsWithin(jpeg_.size(), at, 4)) return std::nullopt;
        segment.Length = ReadBig16(jpeg_, at + 2);
    }
    at_ = segment.End();
    return segment;
}

std::optional<std::span<const uint8_t>> FindJpegSegment(std::span<const uint8_t> jpeg, uint8_t marker,
                                                        std::string_view prefix) {
    JpegSegmentWalk walk(jpeg);
    while (const std::optional<JpegSegment> segment = walk.Next()) {
        if (segment->Marker == 0xDA || segment->Marker == 0xD9) return std::nullopt;  // scan, end of image
        if (segment->Marker != marker || !segment->HasLength() || segment->Length < 2 + prefix.size())
            continue;
        const std::span<const uint8_t> payload =
            ClippedBytes(jpeg, segment->PayloadAt(), segment->Length - 2);
        if (payload.size() >= prefix.size() && std::memcmp(payload.data(), prefix.data(), prefix.size()) == 0)
            return payload;
    }
    return std::nullopt;
}

}  // namespace velquo
