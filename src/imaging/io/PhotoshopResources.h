#pragma once
// Photoshop image resources ("8BIM", a 16-bit id, a Pascal name padded to an even length, a 32-bit
// size, the data padded to an even length), as an APP13 segment or a TIFF's tag 34377 holds them,
// walked one by one with every part checked to lie within the bytes.

#include <cstdint>
#include <optional>
#include <span>

namespace velquo {

struct PhotoshopResource {
    uint16_t Id = 0;
    uint64_t Start = 0;     // of its "8BIM"
    uint64_t DataAt = 0;    // where its data starts
    uint64_t DataSize = 0;  // its data's size, without the padding
    // One past its padding: may lie one past the bytes when the last resource's pad byte is missing.
    uint64_t End = 0;
};

class PhotoshopResourceWalk {
public:
    // Walks the resources of bytes from offset from on.
    explicit PhotoshopResourceWalk(std::span<const uint8_t> bytes, uint64_t from = 0)
        : bytes_(bytes), at_(from) {}

    // The next resource; nothing at the end of the bytes, at anything but "8BIM", and at a resource
    // whose header or data does not lie within them (which ends the walk).
    std::optional<PhotoshopResource> Next();

private:
    std::span<const uint8_t> bytes_;
    uint64_t at_;
};

}  // namespace velquo
