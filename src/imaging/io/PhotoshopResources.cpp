#include "imaging/io/PhotoshopResources.h"

#include <cstring>

#include "imaging/io/ByteOrder.h"

namespace velquo {

std::optional<PhotoshopResource> PhotoshopResourceWalk::Next() {
    // The smallest resource: signature, id, an empty name and its pad byte, the size.
    constexpr uint64_t SmallestBytes = 12;
    if (!FitsWithin(bytes_.size(), at_, SmallestBytes) || std::memcmp(bytes_.data() + at_, "8BIM", 4) != 0)
        return std::nullopt;
    PhotoshopResource resource;
    resource.Start = at_;
    resource.Id = ReadBig16(bytes_, at_ + 4);
    const uint64_t nameBytes = (1 + uint64_t{bytes_[at_ + 6]} + 1) & ~uint64_t{1};
    const uint64_t sizeAt = at_ + 6 + nameBytes;
    if (!FitsWithin(bytes_.size(), sizeAt, 4)) return std::nullopt;
    resource.DataSize = ReadBig32(bytes_, sizeAt);
    resource.DataAt = sizeAt + 4;
    if (!FitsWithin(bytes_.size(), resource.DataAt, resource.DataSize)) return std::nullopt;
    resource.End = resource.DataAt + resource.DataSize + resource.DataSize % 2;
    at_ = resource.End;
    return resource;
}

}  // namespace velquo
