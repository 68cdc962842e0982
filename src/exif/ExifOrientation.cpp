#include "exif/ExifOrientation.h"

namespace velquo {

namespace {

constexpr uint16_t OrientationTag = 0x0112;
constexpr uint16_t ShortType = 3;

struct Reader {
    std::span<const uint8_t> Block;
    bool BigEndian = false;

    uint32_t Get(size_t at, int count) const {
        uint32_t value = 0;
        for (int i = 0; i < count; ++i) {
            const uint32_t byte = Block[at + static_cast<size_t>(i)];
            value |= BigEndian ? byte << (8 * (count - 1 - i)) : byte << (8 * i);
        }
        return value;
    }
};

// The block index of the tag's 2-byte value, when IFD0 holds it as one SHORT.
std::optional<size_t> OrientationValueAt(std::span<const uint8_t> block) {
    if (block.size() < 8 || block[0] != block[1] || (block[0] != 'I' && block[0] != 'M')) return std::nullopt;
    const Reader read{block, block[0] == 'M'};
    const uint32_t directory = read.Get(4, 4);
    if (directory > block.size() - 2) return std::nullopt;
    const uint32_t entries = read.Get(directory, 2);
    for (uint32_t i = 0; i < entries; ++i) {
        const size_t entry = directory + 2 + size_t{i} * 12;
        if (entry + 12 > block.size()) break;
        if (read.Get(entry, 2) != OrientationTag) continue;
        if (read.Get(entry + 2, 2) != ShortType || read.Get(entry + 4, 4) != 1) return std::nullopt;
        return entry + 8;
    }
    return std::nullopt;
}

}  // namespace

std::optional<uint16_t> ExifOrientation(std::span<const uint8_t> tiffBlock) {
    const std::optional<size_t> at = OrientationValueAt(tiffBlock);
    if (!at) return std::nullopt;
    return static_cast<uint16_t>(Reader{tiffBlock, tiffBlock[0] == 'M'}.Get(*at, 2));
}

bool SetExifOrientation(std::span<uint8_t> tiffBlock, uint16_t orientation) {
    const std::optional<size_t> at = OrientationValueAt(tiffBlock);
    if (!at) return false;
    const bool bigEndian = tiffBlock[0] == 'M';
    tiffBlock[*at] = static_cast<uint8_t>(bigEndian ? orientation >> 8 : orientation);
    tiffBlock[*at + 1] = static_cast<uint8_t>(bigEndian ? orientation : orientation >> 8);
    return true;
}

}  // namespace velquo
