#pragma once
// A plain walk over a JPEG's marker segments in memory, from its start to its first scan.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace velquo {

// The payload (what follows the length field, cut where the bytes end) of the first segment
// before the first scan whose marker is marker and whose payload begins with prefix; nothing when
// there is none, when the bytes hold no JPEG or when the walk meets bytes that are no segment.
std::optional<std::span<const uint8_t>> FindJpegSegment(std::span<const uint8_t> jpeg, uint8_t marker,
                                                        std::string_view prefix);

}  // namespace velquo
