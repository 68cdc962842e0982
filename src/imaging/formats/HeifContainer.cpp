#include "imaging/formats/HeifContainer.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "imaging/io/ByteOrder.h"

namespace velquo {

namespace {

// The boxes' numbers are big-endian, of 0 to 8 bytes; one that does not lie within its bytes throws
// ByteRangeError, which ends the reading.
uint64_t BigEndian(std::span<const uint8_t> bytes, size_t at, int count) {
    return ReadUnsigned(bytes, at, static_cast<size_t>(count), ByteOrder::BigEndian);
}

struct Box {
    char Type[4];
    size_t Body = 0;  // where its content starts, after the header
    size_t End = 0;   // one past its last byte
};

// The box at `at` within bytes[0, end), or nothing when its header does not fit or its size
// runs past end.
std::optional<Box> BoxAt(std::span<const uint8_t> bytes, size_t at, size_t end) {
    if (end - at < 8) return std::nullopt;
    Box box;
    std::memcpy(box.Type, bytes.data() + at + 4, 4);
    uint64_t size = BigEndian(bytes, at, 4);
    box.Body = at + 8;
    if (size == 1) {
        if (end - at < 16) return std::nullopt;
        size = BigEndian(bytes, at + 8, 8);
        box.Body = at + 16;
    } else if (size == 0) {
        size = end - at;
    }
    if (size < box.Body - at || size > end - at) return std::nullopt;
    box.End = at + static_cast<size_t>(size);
    return box;
}

bool Is(const Box& box, const char* type) {
    return std::memcmp(box.Type, type, 4) == 0;
}

// The children of the box spanning [begin, end), in order, as far as they can be read.
std::vector<Box> Children(std::span<const uint8_t> bytes, size_t begin, size_t end) {
    std::vector<Box> boxes;
    for (size_t at = begin; at < end;) {
        const std::optional<Box> box = BoxAt(bytes, at, end);
        if (!box) break;
        boxes.push_back(*box);
        at = box->End;
    }
    return boxes;
}

// The 'meta' box's content among the file's top-level boxes, read from source.
std::vector<uint8_t> ReadMetaBox(const ByteSource& source) {
    uint64_t at = 0;
    const uint64_t size = source.Size();
    while (size - at >= 8) {
        const std::vector<uint8_t> header = ReadBytes(source, at, 16);
        uint64_t boxSize = BigEndian(header, 0, 4);
        uint64_t body = 8;
        if (boxSize == 1) {
            if (header.size() < 16) return {};
            boxSize = BigEndian(header, 8, 8);
            body = 16;
        } else if (boxSize == 0) {
            boxSize = size - at;
        }
        if (boxSize < body || boxSize > size - at) return {};
        if (std::memcmp(header.data() + 4, "meta", 4) == 0) {
            if (boxSize - body > MaxHeifMetaBytes) return {};
            return ReadBytes(source, at + body, static_cast<size_t>(boxSize - body));
        }
        at += boxSize;
    }
    return {};
}

// The primary item's id from a 'pitm' box.
std::optional<uint32_t> PrimaryItem(std::span<const uint8_t> meta, const Box& pitm) {
    const size_t fieldBytes = pitm.End - pitm.Body >= 4 && meta[pitm.Body] >= 1 ? 4 : 2;
    if (pitm.End - pitm.Body < 4 + fieldBytes) return std::nullopt;
    return static_cast<uint32_t>(BigEndian(meta, pitm.Body + 4, static_cast<int>(fieldBytes)));
}

// The 1-based property indices an 'ipma' box associates with item; nothing when it names none.
std::vector<uint32_t> PropertiesOf(std::span<const uint8_t> meta, const Box& ipma, uint32_t item) {
    std::vector<uint32_t> found;
    if (ipma.End - ipma.Body < 8) return found;
    const uint8_t version = meta[ipma.Body];
    const bool wideIndices = (meta[ipma.Body + 3] & 1) != 0;
    const size_t idBytes = version < 1 ? 2 : 4;
    const size_t indexBytes = wideIndices ? 2 : 1;
    const uint64_t entries = BigEndian(meta, ipma.Body + 4, 4);
    size_t at = ipma.Body + 8;
    for (uint64_t e = 0; e < entries; ++e) {
        if (ipma.End - at < idBytes + 1) break;
        const auto id = static_cast<uint32_t>(BigEndian(meta, at, static_cast<int>(idBytes)));
        const size_t count = meta[at + idBytes];
        at += idBytes + 1;
        if ((ipma.End - at) / indexBytes < count) break;
        for (size_t i = 0; i < count; ++i, at += indexBytes) {
            const auto raw = static_cast<uint32_t>(BigEndian(meta, at, static_cast<int>(indexBytes)));
            if (id == item) found.push_back(raw & (wideIndices ? 0x7FFFu : 0x7Fu));  // less the essential bit
        }
    }
    return found;
}

// The type of item from the 'iinf' box's 'infe' entries (versions 2 and 3), or nothing.
std::optional<std::string> ItemType(std::span<const uint8_t> meta, const Box& iinf, uint32_t item) {
    if (iinf.End - iinf.Body < 6) return std::nullopt;
    const size_t countBytes = meta[iinf.Body] == 0 ? 2 : 4;
    for (const Box& infe : Children(meta, iinf.Body + 4 + countBytes, iinf.End)) {
        if (!Is(infe, "infe") || infe.End - infe.Body < 4) continue;
        const uint8_t version = meta[infe.Body];
        if (version < 2) continue;
        const size_t idBytes = version == 2 ? 2 : 4;
        const size_t typeAt = infe.Body + 4 + idBytes + 2;
        if (typeAt + 4 > infe.End) continue;
        if (BigEndian(meta, infe.Body + 4, static_cast<int>(idBytes)) == item)
            return std::string(reinterpret_cast<const char*>(meta.data() + typeAt), 4);
    }
    return std::nullopt;
}

// Up to count bytes of item's data by its 'iloc' entry: from the file (construction method 0) or
// from the 'idat' box (method 1); its first extent only, which holds a derived image's header.
std::vector<uint8_t> ItemData(const ByteSource& source, std::span<const uint8_t> meta, const Box& iloc,
                              const std::optional<Box>& idat, uint32_t item, size_t count) {
    if (iloc.End - iloc.Body < 8) return {};
    const uint8_t version = meta[iloc.Body];
    const int offsetBytes = meta[iloc.Body + 4] >> 4, lengthBytes = meta[iloc.Body + 4] & 15;
    const int baseBytes = meta[iloc.Body + 5] >> 4;
    const int indexBytes = version == 1 || version == 2 ? meta[iloc.Body + 5] & 15 : 0;
    const size_t itemCountBytes = version < 2 ? 2 : 4;
    size_t at = iloc.Body + 6;
    const auto fits = [&](size_t bytes) { return at + bytes <= iloc.End; };
    if (!fits(itemCountBytes)) return {};
    const uint64_t items = BigEndian(meta, at, static_cast<int>(itemCountBytes));
    at += itemCountBytes;
    for (uint64_t i = 0; i < items; ++i) {
        const size_t idBytes = version < 2 ? 2 : 4;
        if (!fits(idBytes)) return {};
        const uint64_t id = BigEndian(meta, at, static_cast<int>(idBytes));
        at += idBytes;
        uint64_t method = 0;
        if (version == 1 || version == 2) {
            if (!fits(2)) return {};
            method = BigEndian(meta, at, 2) & 15;
            at += 2;
        }
        if (!fits(2 + static_cast<size_t>(baseBytes) + 2)) return {};
        at += 2;  // data reference index
        const uint64_t base = BigEndian(meta, at, baseBytes);
        at += static_cast<size_t>(baseBytes);
        const uint64_t extents = BigEndian(meta, at, 2);
        at += 2;
        const size_t extentBytes = static_cast<size_t>(indexBytes + offsetBytes + lengthBytes);
        if (extents > (iloc.End - at) / std::max<size_t>(extentBytes, 1)) return {};
        if (id != item || extents == 0) {
            at += extentBytes * extents;
            continue;
        }
        const uint64_t offset = base + BigEndian(meta, at + static_cast<size_t>(indexBytes), offsetBytes);
        if (method == 0) return ReadBytes(source, offset, count);
        if (method == 1 && idat && offset < idat->End - idat->Body) {
            const size_t available = idat->End - idat->Body - static_cast<size_t>(offset);
            const auto from = meta.begin() + static_cast<std::ptrdiff_t>(idat->Body + offset);
            return {from, from + static_cast<std::ptrdiff_t>(std::min(count, available))};
        }
        return {};
    }
    return {};
}

// The canvas a grid ('grid') or overlay ('iovl') item's data declares.
std::optional<std::pair<uint64_t, uint64_t>> DerivedCanvas(const std::string& type,
                                                           std::span<const uint8_t> data) {
    if (data.size() < 2) return std::nullopt;
    const int fieldBytes = (data[1] & 1) ? 4 : 2;
    // grid: version, flags, rows - 1, columns - 1; iovl: version, flags, four 16-bit fill values.
    const size_t sizeAt = type == "grid" ? 4 : 10;
    if (data.size() < sizeAt + 2 * static_cast<size_t>(fieldBytes)) return std::nullopt;
    return std::pair{BigEndian(data, sizeAt, fieldBytes),
                     BigEndian(data, sizeAt + static_cast<size_t>(fieldBytes), fieldBytes)};
}

int64_t Signed32(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<int32_t>(static_cast<uint32_t>(BigEndian(bytes, at, 4)));
}

// The transform a property box describes, or nothing for other boxes and unreadable ones.
std::optional<HeifTransform> TransformOf(std::span<const uint8_t> meta, const Box& property) {
    HeifTransform transform;
    const size_t size = property.End - property.Body;
    if (Is(property, "irot") && size >= 1) {
        transform.Type = HeifTransform::Kind::Rotate;
        transform.QuarterTurns = meta[property.Body] & 3;
        return transform;
    }
    if (Is(property, "imir") && size >= 1) {
        transform.Type = HeifTransform::Kind::Mirror;
        transform.Axis = meta[property.Body] & 1;
        return transform;
    }
    if (Is(property, "clap") && size >= 32) {
        transform.Type = HeifTransform::Kind::Crop;
        for (int i = 0; i < 4; ++i) {
            const size_t at = property.Body + 8 * static_cast<size_t>(i);
            // The width and height are unsigned, the offsets signed; denominators are unsigned.
            transform.Numerators[i] =
                i < 2 ? static_cast<int64_t>(BigEndian(meta, at, 4)) : Signed32(meta, at);
            transform.Denominators[i] = static_cast<int64_t>(BigEndian(meta, at + 4, 4));
            if (transform.Denominators[i] == 0) return std::nullopt;
        }
        return transform;
    }
    return std::nullopt;
}

}  // namespace

bool HeifContainerFacts::PrimaryMirrored() const {
    return std::any_of(PrimaryTransforms.begin(), PrimaryTransforms.end(),
                       [](const HeifTransform& t) { return t.Type == HeifTransform::Kind::Mirror; });
}

HeifContainerFacts ReadHeifContainerFacts(const ByteSource& source) noexcept {
    HeifContainerFacts facts;
    try {
        const std::vector<uint8_t> meta = ReadMetaBox(source);
        if (meta.size() < 4) return facts;
        // 'meta' is a full box: a version and flags come before its children.
        std::optional<uint32_t> primary;
        std::optional<Box> iinf, iloc, idat;
        std::vector<Box> properties;
        std::vector<Box> associations;
        for (const Box& box : Children(meta, 4, meta.size())) {
            if (Is(box, "pitm")) primary = PrimaryItem(meta, box);
            if (Is(box, "iinf")) iinf = box;
            if (Is(box, "iloc")) iloc = box;
            if (Is(box, "idat")) idat = box;
            if (!Is(box, "iprp")) continue;
            for (const Box& child : Children(meta, box.Body, box.End)) {
                if (Is(child, "ipco") && properties.empty())
                    properties = Children(meta, child.Body, child.End);
                if (Is(child, "ipma")) associations.push_back(child);
            }
        }
        if (!primary) return facts;
        for (const Box& ipma : associations)
            for (const uint32_t index : PropertiesOf(meta, ipma, *primary)) {
                if (index < 1 || index > properties.size()) continue;
                const Box& property = properties[index - 1];
                if (Is(property, "ispe") && !facts.HasStoredSize() && property.End - property.Body >= 12) {
                    // version and flags, then the width and the height
                    facts.StoredWidth = static_cast<uint32_t>(BigEndian(meta, property.Body + 4, 4));
                    facts.StoredHeight = static_cast<uint32_t>(BigEndian(meta, property.Body + 8, 4));
                }
                const std::optional<HeifTransform> transform = TransformOf(meta, property);
                if (!transform) continue;
                facts.PrimaryTransforms.push_back(*transform);
                if (transform->Type != HeifTransform::Kind::Crop) facts.PrimaryTransformed = true;
            }
        const std::optional<std::string> type = iinf ? ItemType(meta, *iinf, *primary) : std::nullopt;
        if (type && (*type == "grid" || *type == "iovl") && iloc)
            if (const auto canvas = DerivedCanvas(*type, ItemData(source, meta, *iloc, idat, *primary, 32))) {
                facts.CanvasWidth = canvas->first;
                facts.CanvasHeight = canvas->second;
            }
    } catch (...) {
        // An unreadable container tells nothing; libheif says what is wrong with it.
    }
    return facts;
}

}  // namespace velquo
