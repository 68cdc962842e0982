#pragma once
// Lines of characters turned into glyphs placed along their baselines, by HarfBuzz, each run of
// characters in the face that draws it.

#include <cstdint>
#include <string>
#include <vector>

#include "glyphs/FontFace.h"

namespace velquo {

struct PlacedGlyph {
    FontFace* Face = nullptr;
    unsigned Id = 0;
    int64_t X = 0;  // from the line's start, 26.6 pixels
    int64_t Y = 0;  // above the baseline, 26.6 pixels
};

struct ShapedLine {
    std::vector<PlacedGlyph> Glyphs;
    int64_t Width = 0;  // the sum of the advances, 26.6 pixels
};

// One run of a line: the characters from First, Count of them, all drawn by Face.
struct FaceRun {
    FontFace* Face = nullptr;
    size_t First = 0;
    size_t Count = 0;
};

// line shaped run by run (the runs cover it in order); every face's pixel size must be set already.
ShapedLine ShapeLine(const std::u32string& line, const std::vector<FaceRun>& runs);

}  // namespace velquo
