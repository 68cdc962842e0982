#pragma once
// What a watermark is beyond the watermark tab's own controls: a text instead of a picture, a
// size that follows each picture's, a margin, and copies tiled across the whole picture.

#include <optional>

#include "glyphs/TextStyle.h"

namespace velquo {

enum class MarkKind { Picture, Text };

// A text's size when none is asked for: its em is this share of the picture's shorter side.
inline constexpr int DefaultTextSizePercent = 5;
inline constexpr int DefaultTileAngle = 30;
inline constexpr int DefaultTileGapPercent = 10;

struct MarkOptions {
    MarkKind Kind = MarkKind::Picture;
    TextStyle Text;  // for a text mark

    // A picture mark's width as a share of each picture's width, a text mark's em (the height of a
    // Chinese character) as a share of each picture's shorter side; 1 to 100. None: a picture at
    // its own size, a text at DefaultTextSizePercent.
    std::optional<int> SizePercent;

    // For the corner positions, the mark's distance from both edges as a share of the picture's
    // shorter side; 0 puts its edges on the picture's.
    int MarginPercent = 0;

    // Copies over the whole picture, turned anticlockwise by AngleDegrees, GapPercent of the
    // picture's shorter side apart, one of them centred on the picture; the position is not used.
    bool Tile = false;
    int AngleDegrees = DefaultTileAngle;
    int GapPercent = DefaultTileGapPercent;

    // A picture mark drawn at its own size where the position puts it, as the plain watermark is.
    bool PlainPicture() const {
        return Kind == MarkKind::Picture && !SizePercent && MarginPercent == 0 && !Tile;
    }
};

}  // namespace velquo
