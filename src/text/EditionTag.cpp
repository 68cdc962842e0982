#include "text/EditionTag.h"

#include <stdexcept>

#include "text/UrlEncoding.h"

#ifndef VELQUO_TAG_KEY
#error "VELQUO_TAG_KEY (the CMake setting) must be defined when compiling this file"
#endif

namespace velquo {

namespace {

constexpr uint8_t HexDigit(char c) {
    if (c >= '0' && c <= '9') return static_cast<uint8_t>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<uint8_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<uint8_t>(c - 'A' + 10);
    throw std::invalid_argument("VELQUO_TAG_KEY holds a character that is not a hexadecimal digit");
}

constexpr TagKeyBytes ParseKey(std::string_view hex) {
    if (hex.size() != 16) throw std::invalid_argument("VELQUO_TAG_KEY must be 16 hexadecimal digits");
    TagKeyBytes key{};
    for (size_t i = 0; i < key.size(); ++i)
        key[i] = static_cast<uint8_t>(HexDigit(hex[2 * i]) * 16 + HexDigit(hex[2 * i + 1]));
    return key;
}

// Checked when the program is compiled: a malformed setting stops the build.
constexpr TagKeyBytes BuildKey = ParseKey(VELQUO_TAG_KEY);

}  // namespace

TagKeyBytes TagKey() {
    return BuildKey;
}

std::string UnscrambleTag(std::span<const uint8_t> data, const TagKeyBytes& key) {
    std::string out(data.size(), '\0');
    for (size_t i = 0; i < data.size(); ++i) out[i] = static_cast<char>(data[i] ^ key[i & 7]);
    return out;
}

std::string EditionTagText(const EditionTail& tail, const TagKeyBytes& key) {
    const size_t length = tail[0];
    std::string text = UnscrambleTag(std::span(tail).subspan(1, length), key);
    const size_t zero = text.find('\0');
    if (zero != std::string::npos) text.resize(zero);
    return text;
}

EditionTail MakeEditionTail(std::string_view text, const TagKeyBytes& key) {
    if (text.size() > 255) throw std::length_error("an edition tag holds at most 255 bytes of text");
    EditionTail tail{};
    tail[0] = static_cast<uint8_t>(text.size());
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    const std::string scrambled = UnscrambleTag(bytes, key);
    for (size_t i = 0; i < scrambled.size(); ++i) tail[1 + i] = static_cast<uint8_t>(scrambled[i]);
    return tail;
}

std::optional<std::string> EditionName(std::string_view tagText) {
    const std::string text = UrlDecode(tagText).value_or(std::string(tagText));
    const size_t mark = text.find(EditionMark);
    if (text.empty() || mark == std::string::npos) return std::nullopt;
    return text.substr(0, mark);
}

std::string EditionTagTextFor(std::string_view editionName) {
    return UrlEncode(std::string(editionName) + std::string(EditionMark));
}

}  // namespace velquo
