#pragma once
// How a picture's size is asked for: the size mode a job carries (an 8-bit number, as FitSize has
// always taken it) and the limit on the sides given in pixels.

#include <cstdint>

namespace velquo {

// The size modes: FitSize's two, then the ones beyond it. Any other value keeps the size; None
// is the one a choice of size leaves unset (the window's "更多设置" then uses the tab's size).
enum class Sizing : uint8_t {
    None = 0,
    Percent = 1,     // SizeValue per cent of each side
    LongerSide = 2,  // the longer side becomes SizeValue pixels
    Width = 3,       // the width becomes SizeValue pixels, the height follows
    Height = 4,      // the height becomes SizeValue pixels, the width follows
    Fit = 5,         // the largest size inside SizeValue × SizeHeight, aspect kept
    Fill = 6,        // SizeValue × SizeHeight exactly: the box covered, its centre kept
};

// The modes beyond FitSize's: a width, a height or a box, in pixels.
constexpr bool IsBoxSizing(Sizing mode) {
    return mode >= Sizing::Width && mode <= Sizing::Fill;
}

// The largest side a width, a height or a box may ask for: jpeglib's JPEG_MAX_DIMENSION. WebP's
// is smaller and is told per picture.
inline constexpr int32_t MaxBoxSide = 65500;

}  // namespace velquo
