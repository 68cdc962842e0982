#pragma once
// What a text mark says and how it looks.

#include <cstdint>
#include <string>

namespace velquo {

struct TextStyle {
    std::string Text;             // UTF-8; a line at each line break
    std::string Font;             // a family name or a font file; empty for the default
    uint32_t Colour = 0xFFFFFFu;  // 0xRRGGBB
    bool Outline = true;          // a thin outline in the contrasting colour (black or white)
};

enum class TextAlign { Left, Centre, Right };

}  // namespace velquo
