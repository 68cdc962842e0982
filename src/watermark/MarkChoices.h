#pragma once
// The watermark's choices beyond the tab's own controls as the window offers them and keeps them
// between runs: a text or the picture, a size each for the picture and the text, a margin, tiles.

#include <string>

#include "watermark/MarkOptions.h"

namespace velquo {

struct MarkChoices {
    MarkKind Kind = MarkKind::Picture;
    std::string Text = "版权所有";
    std::string Font;  // empty: the default
    uint32_t Colour = 0xFFFFFFu;
    bool Outline = true;
    bool PictureSized = false;                 // off: the picture at its own size
    int PicturePercent = 20;                   // of the picture's width
    int TextPercent = DefaultTextSizePercent;  // of the picture's shorter side
    int MarginPercent = 0;
    bool Tile = false;
    int AngleDegrees = DefaultTileAngle;
    int GapPercent = DefaultTileGapPercent;

    bool operator==(const MarkChoices&) const = default;
};

// The options the run takes from the choices.
MarkOptions OptionsOf(const MarkChoices& choices);

// The choices with every number brought within its range (as a settings file may hold anything).
MarkChoices WithinRange(MarkChoices choices);

// A few words for the tab on what the mark is: "图片水印", "文字水印 · 平铺", ...
std::string ChoicesSummary(const MarkChoices& choices);

}  // namespace velquo
