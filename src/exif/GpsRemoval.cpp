#include "exif/GpsRemoval.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "exif/EndInd.h"
#include "exif/ImageInfo.h"

namespace velquo {

namespace {

constexpr uint16_t ExifPointer = 0x8769, GpsPointer = 0x8825;
constexpr size_t EntrySize = 12;

// The TIFF block, read and written in its byte order; every access checked (ExifRangeError).
class TiffBlock : public tEndInd {
public:
    explicit TiffBlock(std::span<uint8_t> block) {
        Bytes = block;
        BigEndian = block.size() >= 2 && block[0] == 'M';
    }

    bool HasHeader() const {
        return Bytes.size() >= 8 && Bytes[0] == Bytes[1] && (Bytes[0] == 'I' || Bytes[0] == 'M');
    }

    void Zero(uint64_t from, uint64_t length) {
        if (from >= Bytes.size()) return;
        const uint64_t end = std::min<uint64_t>(from + length, Bytes.size());
        std::fill(Bytes.begin() + static_cast<std::ptrdiff_t>(from),
                  Bytes.begin() + static_cast<std::ptrdiff_t>(end), uint8_t{0});
    }

    // The GPS directory at offset and the values it keeps outside itself, zeroed.
    void ZeroGpsDirectory(uint32_t offset) {
        const uint16_t count = Get16(offset);
        for (uint32_t i = 0; i < count; ++i) {
            const size_t entry = offset + 2 + EntrySize * i;
            if (entry + EntrySize > Bytes.size()) break;
            const uint64_t size = uint64_t{Get32(entry + 4)} * TypeSize(Get16(entry + 2));
            if (size > 4) Zero(Get32(entry + 8), size);
        }
        Zero(offset, 2 + EntrySize * count + 4);
    }

    // Takes entry index out of the directory at offset, which holds count entries.
    void RemoveEntry(uint32_t offset, uint16_t count, uint16_t index) {
        const size_t first = offset + 2;
        const size_t end = first + EntrySize * count;  // where the link to the next directory lies
        const size_t tail = std::min<size_t>(end + 4, Bytes.size());
        const size_t removed = first + EntrySize * index;
        std::memmove(&Bytes[removed], &Bytes[removed + EntrySize], tail - removed - EntrySize);
        Zero(tail - EntrySize, EntrySize);
        Put16(Bytes, offset, static_cast<uint16_t>(count - 1));
    }

    // Walks IFD0, the Exif directory and IFD1 for GPS pointers; true when one was removed.
    bool RemoveGpsPointers() {
        const uint32_t ifd0 = Get32(4);
        std::vector<uint32_t> pending = {ifd0 == 0 ? 8 : ifd0};
        std::set<uint32_t> visited;
        bool removed = false;
        while (!pending.empty()) {
            const uint32_t offset = pending.back();
            pending.pop_back();
            if (!visited.insert(offset).second) continue;
            uint16_t count = Get16(offset);
            if (offset + 2 + EntrySize * count > Bytes.size()) continue;
            for (uint16_t i = 0; i < count;) {
                const size_t entry = offset + 2 + EntrySize * i;
                const uint16_t tag = Get16(entry);
                if (tag == ExifPointer) pending.push_back(Get32(entry + 8));
                if (tag != GpsPointer) {
                    ++i;
                    continue;
                }
                const uint32_t gps = Get32(entry + 8);
                RemoveEntry(offset, count--, i);
                removed = true;
                try {
                    ZeroGpsDirectory(gps);
                } catch (const ExifRangeError&) {
                    // A directory that runs off the block: what lay inside it is zeroed.
                }
            }
            if (offset == (ifd0 == 0 ? 8 : ifd0) && offset + 2 + EntrySize * count + 4 <= Bytes.size()) {
                const uint32_t ifd1 = Get32(offset + 2 + EntrySize * count);
                if (ifd1 != 0) pending.push_back(ifd1);
            }
        }
        return removed;
    }
};

bool StartsWith(std::span<const uint8_t> bytes, std::string_view prefix) {
    return bytes.size() >= prefix.size() && std::memcmp(bytes.data(), prefix.data(), prefix.size()) == 0;
}

constexpr std::string_view ExifHeader("Exif\0\0", 6);
constexpr std::string_view XmpHeader("http://ns.adobe.com/xap/1.0/\0", 29);
constexpr std::string_view ExifNamespace = "http://ns.adobe.com/exif/1.0/";

bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == ':' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// The prefixes the packet binds to the EXIF namespace ("exif" when it binds none it names).
std::vector<std::string> ExifPrefixes(std::string_view text) {
    std::vector<std::string> prefixes;
    for (size_t at = text.find(ExifNamespace); at != std::string_view::npos;
         at = text.find(ExifNamespace, at + 1)) {
        // ... xmlns:PREFIX="http://ns.adobe.com/exif/1.0/"
        if (at < 2) continue;
        const size_t equals = text.find_last_of('=', at);
        const size_t colon = text.rfind("xmlns:", at);
        if (equals == std::string_view::npos || colon == std::string_view::npos || colon > equals) continue;
        std::string prefix(text.substr(colon + 6, equals - colon - 6));
        while (!prefix.empty() && std::isspace(static_cast<unsigned char>(prefix.back()))) prefix.pop_back();
        if (!prefix.empty()) prefixes.push_back(prefix);
    }
    if (prefixes.empty()) prefixes.push_back("exif");
    return prefixes;
}

// Overwrites [from, to) of text with spaces.
void Blank(std::span<uint8_t> packet, size_t from, size_t to) {
    std::fill(packet.begin() + static_cast<std::ptrdiff_t>(from),
              packet.begin() + static_cast<std::ptrdiff_t>(to), uint8_t{' '});
}

// The end (one past) of the attribute value that starts at a quote at `quote`, or npos.
size_t AttributeEnd(std::string_view text, size_t quote) {
    if (quote >= text.size() || (text[quote] != '"' && text[quote] != '\'')) return std::string_view::npos;
    const size_t close = text.find(text[quote], quote + 1);
    return close == std::string_view::npos ? close : close + 1;
}

// The end (one past) of the element whose start tag begins at `open` and is named name.
size_t ElementEnd(std::string_view text, size_t open, std::string_view name) {
    const size_t tagEnd = text.find('>', open);
    if (tagEnd == std::string_view::npos) return tagEnd;
    if (text[tagEnd - 1] == '/') return tagEnd + 1;
    const std::string closing = "</" + std::string(name);
    size_t close = text.find(closing, tagEnd);
    while (close != std::string_view::npos && close + closing.size() < text.size() &&
           IsNameChar(text[close + closing.size()]))
        close = text.find(closing, close + 1);
    if (close == std::string_view::npos) return close;
    const size_t end = text.find('>', close);
    return end == std::string_view::npos ? end : end + 1;
}

}  // namespace

bool RemoveExifGps(std::span<uint8_t> tiffBlock) {
    TiffBlock block(tiffBlock);
    if (!block.HasHeader()) return false;
    try {
        return block.RemoveGpsPointers();
    } catch (const ExifRangeError&) {
        return false;  // a damaged directory: nothing it holds is reachable by a reader either
    }
}

bool BlankXmpGps(std::span<uint8_t> packet) {
    const std::string_view text(reinterpret_cast<const char*>(packet.data()), packet.size());
    bool found = false;
    for (const std::string& prefix : ExifPrefixes(text)) {
        const std::string property = prefix + ":GPS";
        for (size_t at = text.find(property); at != std::string_view::npos;
             at = text.find(property, at + 1)) {
            if (at == 0) continue;
            const char before = text[at - 1];
            size_t nameEnd = at + property.size();
            while (nameEnd < text.size() && IsNameChar(text[nameEnd])) ++nameEnd;
            size_t from = at, to = std::string_view::npos;
            if (before == '<') {  // an element, its content and its closing tag
                from = at - 1;
                to = ElementEnd(text, from, text.substr(at, nameEnd - at));
            } else if (std::isspace(static_cast<unsigned char>(before))) {  // an attribute and its value
                size_t equals = nameEnd;
                while (equals < text.size() && std::isspace(static_cast<unsigned char>(text[equals])))
                    ++equals;
                if (equals >= text.size() || text[equals] != '=') continue;
                size_t quote = equals + 1;
                while (quote < text.size() && std::isspace(static_cast<unsigned char>(text[quote]))) ++quote;
                to = AttributeEnd(text, quote);
            }
            if (to == std::string_view::npos) continue;
            Blank(packet, from, to);
            found = true;
        }
    }
    return found;
}

bool RemoveResourceGps(std::span<uint8_t> payload) {
    static constexpr std::string_view Signature("Photoshop 3.0\0", 14);
    if (!StartsWith(payload, Signature)) return false;
    bool found = false;
    size_t at = Signature.size();
    while (at + 12 <= payload.size() && StartsWith(payload.subspan(at), "8BIM")) {
        const uint16_t id = static_cast<uint16_t>(payload[at + 4] << 8 | payload[at + 5]);
        const size_t nameLength = payload[at + 6];
        size_t sizeAt = at + 6 + ((1 + nameLength + 1) & ~size_t{1});  // a Pascal name padded to even
        if (sizeAt + 4 > payload.size()) break;
        const size_t size = size_t{payload[sizeAt]} << 24 | size_t{payload[sizeAt + 1]} << 16 |
                            size_t{payload[sizeAt + 2]} << 8 | payload[sizeAt + 3];
        const size_t data = sizeAt + 4;
        if (size > payload.size() - data) break;
        std::span<uint8_t> resource = payload.subspan(data, size);
        if (id == 0x0422) {
            if (StartsWith(resource, ExifHeader)) resource = resource.subspan(ExifHeader.size());
            found = RemoveExifGps(resource) || found;
        } else if (id == 0x0424) {
            found = BlankXmpGps(resource) || found;
        }
        at = data + size + (size & 1);
    }
    return found;
}

bool RemoveApp1Gps(std::span<uint8_t> payload) {
    if (StartsWith(payload, ExifHeader)) return RemoveExifGps(payload.subspan(ExifHeader.size()));
    if (StartsWith(payload, XmpHeader)) return BlankXmpGps(payload.subspan(XmpHeader.size()));
    return false;
}

}  // namespace velquo
