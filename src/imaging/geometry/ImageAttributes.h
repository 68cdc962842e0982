#pragma once
// How an image is recoloured while it is drawn: a colour key that leaves matching pixels out, and
// a factor on its alpha. The defaults change nothing.

#include <cstdint>
#include <optional>

namespace velquo {

struct ImageAttributes {
    // Pixels whose red, green and blue equal the key's are not drawn. Alpha takes no part in the
    // match: it is a pixel's coverage, not its colour, so a half-covered pure green edge pixel is
    // keyed as its opaque neighbours are, and the match does not depend on AlphaScale.
    std::optional<uint32_t> ColorKey;

    // Every drawn pixel's alpha is multiplied by this factor and rounded to the nearest level,
    // limited to 0..255. Colours are left as they are.
    float AlphaScale = 1.0f;
};

}  // namespace velquo
