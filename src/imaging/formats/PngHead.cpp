#include "imaging/formats/PngHead.h"

#include <string_view>

#include "imaging/io/BufferedByteReader.h"
#include "imaging/io/ByteOrder.h"
#include "imaging/colour/IccProfileReader.h"

namespace velquo {

namespace {

// The most a compressed profile can take that still inflates within MaxInflatedProfileBytes:
// deflate's stored blocks add 5 bytes to every 65,535, the name and the zlib frame a few more.
constexpr uint64_t MaxProfileChunkBytes = MaxInflatedProfileBytes + 64 * 1024;

// Chunk lengths are 31-bit; anything longer is no PNG.
constexpr uint64_t MaxChunkLength = 0x7FFFFFFF;

// IHDR holds 13 bytes; one declaring more is damaged, and is kept only as far as that goes.
constexpr uint64_t MaxHeaderChunkBytes = 13;

}  // namespace

std::vector<uint8_t> ReadPngHead(const ByteSource& source) {
    std::vector<uint8_t> head(8);
    BufferedByteReader reader(source);
    head.resize(reader.Read(head));
    if (head.size() < 8) return head;
    bool profileKept = false;
    for (;;) {
        uint8_t header[8];
        if (reader.Read(header) < sizeof header) break;
        const std::string_view type(reinterpret_cast<const char*>(header + 4), 4);
        const uint64_t length = ReadBig32(header, 0);
        if (type == "IDAT" || type == "IEND") {
            head.insert(head.end(), header, header + sizeof header);
            break;
        }
        if (length > MaxChunkLength) break;
        const bool keep = (type == "IHDR" && length <= MaxHeaderChunkBytes) ||
                          (type == "iCCP" && !profileKept && length <= MaxProfileChunkBytes);
        if (!keep) {
            reader.Skip(length + 4);  // the data and its CRC
            continue;
        }
        profileKept = profileKept || type == "iCCP";
        const size_t at = head.size();
        head.insert(head.end(), header, header + sizeof header);
        head.resize(at + sizeof header + length + 4);
        const size_t got = reader.Read(std::span(head).subspan(at + sizeof header));
        if (got < length + 4) {
            head.resize(at + sizeof header + got);
            break;
        }
    }
    return head;
}

}  // namespace velquo
