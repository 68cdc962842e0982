#include "imaging/ImageFormat.h"

#include <string_view>

namespace velquo {

namespace {

// A format's signature: the bytes its files start with, from Offset on, where '?' stands for any
// byte. A format with several signatures has a line for each.
struct Signature {
    ImageFormat Format;
    std::string_view Bytes;
    size_t Offset = 0;
};

constexpr Signature Signatures[] = {
    {ImageFormat::Jpeg, "\xFF\xD8\xFF"},
    {ImageFormat::Png, "\x89PNG\r\n\x1A\n"},
    {ImageFormat::Bmp, "BM"},
};

bool Matches(const Signature& signature, std::span<const uint8_t> bytes) {
    if (bytes.size() < signature.Offset + signature.Bytes.size()) return false;
    for (size_t i = 0; i < signature.Bytes.size(); ++i) {
        const char expected = signature.Bytes[i];
        if (expected != '?' && bytes[signature.Offset + i] != static_cast<uint8_t>(expected)) return false;
    }
    return true;
}

static_assert([] {
    for (const Signature& signature : Signatures)
        if (signature.Offset + signature.Bytes.size() > SniffBytes) return false;
    return true;
}());

}  // namespace

ImageFormat SniffImageFormat(std::span<const uint8_t> bytes) {
    for (const Signature& signature : Signatures)
        if (Matches(signature, bytes)) return signature.Format;
    return ImageFormat::Unknown;
}

}  // namespace velquo
