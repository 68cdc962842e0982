#include "text/PackedText.h"

#include <cstdint>

namespace velquo {

namespace {

constexpr unsigned char PackedBase = '0';

uint8_t MaskFor(int shift) {
    switch (shift) {
        case 2: return 252;
        case 4: return 240;
        default: return 192;
    }
}

}  // namespace

std::string UnpackText(std::string_view packed) {
    std::string plain;
    plain.reserve(packed.size() * 3 / 4 + 1);
    uint8_t pending = 0;
    int shift = 2;
    bool groupStarted = false;
    for (unsigned char c : packed) {
        if (c < PackedBase) {
            plain.push_back(static_cast<char>(c));
            pending = 0;
            shift = 2;
            groupStarted = false;
            continue;
        }
        const unsigned value = (c - PackedBase) & 63u;
        if (!groupStarted) {
            pending = static_cast<uint8_t>((value << shift) & MaskFor(shift));
            groupStarted = true;
            continue;
        }
        plain.push_back(static_cast<char>(pending | (value >> (6 - shift))));
        if (shift == 6) {
            shift = 2;
            groupStarted = false;
        } else {
            shift += 2;
            pending = static_cast<uint8_t>((value << shift) & MaskFor(shift));
        }
    }
    return plain;
}

std::string PackText(std::string_view plain) {
    std::string packed;
    packed.reserve((plain.size() + 2) / 3 * 4);
    auto put = [&packed](unsigned value) { packed.push_back(static_cast<char>(PackedBase + (value & 63u))); };
    for (size_t i = 0; i < plain.size(); i += 3) {
        const size_t left = plain.size() - i;
        const unsigned a = static_cast<unsigned char>(plain[i]);
        const unsigned b = left > 1 ? static_cast<unsigned char>(plain[i + 1]) : 0;
        const unsigned c = left > 2 ? static_cast<unsigned char>(plain[i + 2]) : 0;
        put(a >> 2);
        put(((a & 3u) << 4) | (b >> 4));
        if (left > 1) put(((b & 15u) << 2) | (c >> 6));
        if (left > 2) put(c & 63u);
    }
    return packed;
}

}  // namespace velquo
