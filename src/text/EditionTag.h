#pragma once
// The edition tag: the last 257 bytes of the executable. Byte 0 is the length L of the text that
// follows (0 to 255); bytes 1 to L are the URL-encoded edition text, byte i scrambled by XOR with
// TagKey()[i AND 7]; the rest is unused. The window reads tags; velquo-tag writes them.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velquo {

inline constexpr size_t EditionTagSize = 257;
using EditionTail = std::array<uint8_t, EditionTagSize>;
using TagKeyBytes = std::array<uint8_t, 8>;

// The key of this build: the CMake setting VELQUO_TAG_KEY (16 hexadecimal digits), so a build
// can use its own key; the program and velquo-tag of one build always agree.
TagKeyBytes TagKey();

// data's bytes, each XORed with key[i AND 7]. Scrambling and unscrambling are the same step.
std::string UnscrambleTag(std::span<const uint8_t> data, const TagKeyBytes& key);

// The edition text of a tail: L bytes unscrambled, up to the first zero byte.
std::string EditionTagText(const EditionTail& tail, const TagKeyBytes& key);

// A tail carrying text (at most 255 bytes, stored as given). Throws std::length_error when longer.
EditionTail MakeEditionTail(std::string_view text, const TagKeyBytes& key);

// The separator after the edition name in a decoded edition text.
inline constexpr std::string_view EditionMark = "∮";

// The edition name of a tag's text: the text URL-decoded (kept as it is when the decoding fails),
// then the part before its first EditionMark. Nothing when the text holds no EditionMark.
std::optional<std::string> EditionName(std::string_view tagText);

// The text a tag carries for an edition name: name + EditionMark, URL-encoded.
std::string EditionTagTextFor(std::string_view editionName);

}  // namespace velquo
