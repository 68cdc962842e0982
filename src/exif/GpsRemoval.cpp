#include "exif/GpsRemoval.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "imaging/io/PhotoshopResources.h"
#include "imaging/io/TiffWalker.h"

namespace velquo {

namespace {

constexpr uint16_t ExifPointer = 0x8769, GpsPointer = 0x8825;

// The TIFF block, read through the walker and written in its byte order; every access checked.
class GpsPointers {
public:
    GpsPointers(std::span<uint8_t> block, const TiffWalker& tiff) : bytes_(block), tiff_(tiff) {}

    // Walks IFD0, the Exif directory and IFD1 for GPS pointers; true when one was removed. A
    // directory that cannot be read is left as it is, and the others are still walked: each removal
    // is whole, so the block stays consistent whichever directories are damaged.
    bool Remove() {
        const uint32_t ifd0 = tiff_.FirstDirectory() == 0 ? 8 : tiff_.FirstDirectory();
        std::vector<uint32_t> pending = {ifd0};
        std::set<uint32_t> visited;
        bool removed = false;
        while (!pending.empty()) {
            const uint32_t offset = pending.back();
            pending.pop_back();
            if (!visited.insert(offset).second) continue;
            try {
                removed = RemoveFrom(offset, offset == ifd0, pending) || removed;
            } catch (const ByteRangeError&) {
                // This directory runs off the block; what was removed before stands.
            }
        }
        return removed;
    }

private:
    // The GPS pointers of the directory at offset; the Exif pointer it holds, and for IFD0 the link
    // to IFD1, join pending. True when one was removed.
    bool RemoveFrom(uint32_t offset, bool isIfd0, std::vector<uint32_t>& pending) {
        std::optional<TiffIfd> directory = tiff_.Directory(offset);
        if (!directory || !directory->Whole()) return false;
        bool removed = false;
        for (uint32_t i = 0; i < directory->Count;) {
            const TiffEntryRef entry = tiff_.Entry(*directory, i);
            if (entry.Tag == ExifPointer) pending.push_back(tiff_.U32(entry.FieldOffset()));
            if (entry.Tag != GpsPointer) {
                ++i;
                continue;
            }
            const uint32_t gps = tiff_.U32(entry.FieldOffset());
            RemoveEntry(*directory, i);
            directory = tiff_.Directory(offset);
            removed = true;
            try {
                ZeroGpsDirectory(gps);
            } catch (const ByteRangeError&) {
                // A directory that runs off the block: what lay inside it is zeroed.
            }
        }
        if (isIfd0)
            if (const std::optional<uint32_t> ifd1 = tiff_.NextDirectory(*directory); ifd1 && *ifd1 != 0)
                pending.push_back(*ifd1);
        return removed;
    }

    void Zero(uint64_t from, uint64_t length) {
        const std::span<uint8_t> zeroed = ClippedBytes(bytes_, from, length);
        std::fill(zeroed.begin(), zeroed.end(), uint8_t{0});
    }

    // The GPS directory at offset and the values it keeps outside itself, zeroed.
    void ZeroGpsDirectory(uint32_t offset) {
        const std::optional<TiffIfd> directory = tiff_.Directory(offset);
        if (!directory) ThrowByteRangeError();
        for (uint32_t i = 0; i < directory->WholeEntries; ++i) {
            const TiffEntryRef entry = tiff_.Entry(*directory, i);
            if (entry.ValueBytes() > 4) Zero(tiff_.U32(entry.FieldOffset()), entry.ValueBytes());
        }
        Zero(offset, directory->LinkOffset() + 4 - offset);
    }

    // Takes entry index out of the directory: the entries after it and the link to the next
    // directory move up, the freed bytes at the end are zeroed.
    void RemoveEntry(const TiffIfd& directory, uint32_t index) {
        const size_t tail = std::min<size_t>(directory.LinkOffset() + 4, bytes_.size());
        const size_t removed = directory.Offset + 2 + TiffEntryBytes * index;
        // What follows the entry, up to the end of the link or of the block, whichever comes first:
        // nothing when the entry is the block's last.
        const std::span<uint8_t> after = bytes_.subspan(removed + TiffEntryBytes, tail - removed - TiffEntryBytes);
        std::copy(after.begin(), after.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(removed));
        Zero(tail - TiffEntryBytes, TiffEntryBytes);
        Write16(bytes_, directory.Offset, static_cast<uint16_t>(directory.Count - 1), tiff_.Order());
    }

    std::span<uint8_t> bytes_;
    TiffWalker tiff_;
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
    const std::optional<TiffWalker> tiff = TiffWalker::FromHeader(tiffBlock);
    if (!tiff) return false;
    try {
        return GpsPointers(tiffBlock, *tiff).Remove();
    } catch (const ByteRangeError&) {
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
    PhotoshopResourceWalk walk(payload, Signature.size());
    while (const std::optional<PhotoshopResource> resource = walk.Next()) {
        std::span<uint8_t> data = payload.subspan(resource->DataAt, resource->DataSize);
        if (resource->Id == 0x0422) {
            if (StartsWith(data, ExifHeader)) data = data.subspan(ExifHeader.size());
            found = RemoveExifGps(data) || found;
        } else if (resource->Id == 0x0424) {
            found = BlankXmpGps(data) || found;
        }
    }
    return found;
}

bool RemoveApp1Gps(std::span<uint8_t> payload) {
    if (StartsWith(payload, ExifHeader)) return RemoveExifGps(payload.subspan(ExifHeader.size()));
    if (StartsWith(payload, XmpHeader)) return BlankXmpGps(payload.subspan(XmpHeader.size()));
    return false;
}

}  // namespace velquo
