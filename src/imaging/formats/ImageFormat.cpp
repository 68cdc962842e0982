#include "imaging/formats/ImageFormat.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "imaging/io/ByteOrder.h"

namespace velquo {

namespace {

using namespace std::string_view_literals;

bool Has(std::span<const uint8_t> bytes, size_t at, std::string_view text) {
    return bytes.size() >= at + text.size() && std::memcmp(bytes.data() + at, text.data(), text.size()) == 0;
}

// An ISO base media file whose file-type box names a HEIF or AVIF brand, as its major brand or
// among the compatible brands within the bytes at hand. Videos of the same family (MP4, QuickTime)
// name none of these.
bool IsHeifFileType(std::span<const uint8_t> bytes) {
    if (!Has(bytes, 4, "ftyp")) return false;
    static constexpr std::string_view Brands[] = {"heic", "heix", "heim", "heis", "hevc", "hevx",
                                                  "hevm", "hevs", "mif1", "msf1", "avif", "avis"};
    const size_t boxEnd = std::min<size_t>(bytes.size(), ReadBig32(bytes, 0));
    for (size_t at = 8; at + 4 <= boxEnd; at += at == 8 ? 8 : 4)  // the minor version is no brand
        for (const std::string_view brand : Brands)
            if (Has(bytes, at, brand)) return true;
    return false;
}

// A format's signature: the bytes its files start with, from Offset on, where '?' stands for any
// byte; or, for a format no fixed bytes tell, a test of the first bytes. A format with several
// signatures has a line for each.
struct Signature {
    ImageFormat Format;
    std::string_view Bytes;
    size_t Offset = 0;
    bool (*Test)(std::span<const uint8_t>) = nullptr;
};

constexpr Signature Signatures[] = {
    {ImageFormat::Jpeg, "\xFF\xD8\xFF"sv},
    {ImageFormat::Png, "\x89PNG\r\n\x1A\n"sv},
    {ImageFormat::Bmp, "BM"sv},
    {ImageFormat::Heif, {}, 0, IsHeifFileType},
    {ImageFormat::WebP, "RIFF????WEBP"sv},
    // Classic TIFF (42) and BigTIFF (43), in either byte order.
    {ImageFormat::Tiff, "II*\0"sv},
    {ImageFormat::Tiff, "II+\0"sv},
    {ImageFormat::Tiff, "MM\0*"sv},
    {ImageFormat::Tiff, "MM\0+"sv},
};

bool Matches(const Signature& signature, std::span<const uint8_t> bytes) {
    if (signature.Test != nullptr) return signature.Test(bytes);
    if (bytes.size() < signature.Offset + signature.Bytes.size()) return false;
    for (size_t i = 0; i < signature.Bytes.size(); ++i) {
        const char expected = signature.Bytes[i];
        if (expected != '?' && bytes[signature.Offset + i] != static_cast<uint8_t>(expected)) return false;
    }
    return true;
}

static_assert([] {
    for (const Signature& signature : Signatures)
        if (signature.Offset + signature.Bytes.size() > FormatSniffBytes) return false;
    return true;
}());

}  // namespace

ImageFormat SniffImageFormat(std::span<const uint8_t> bytes) {
    for (const Signature& signature : Signatures)
        if (Matches(signature, bytes)) return signature.Format;
    return ImageFormat::Unknown;
}

}  // namespace velquo
