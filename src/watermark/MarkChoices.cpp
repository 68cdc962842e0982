#include "watermark/MarkChoices.h"

#include <algorithm>

namespace velquo {

MarkOptions OptionsOf(const MarkChoices& choices) {
    MarkOptions options;
    options.Kind = choices.Kind;
    if (choices.Kind == MarkKind::Text) {
        options.Text = TextStyle{choices.Text, choices.Font, choices.Colour & 0xFFFFFFu, choices.Outline};
        options.SizePercent = choices.TextPercent;
    } else if (choices.PictureSized) {
        options.SizePercent = choices.PicturePercent;
    }
    options.Tile = choices.Tile;
    options.MarginPercent = choices.Tile ? 0 : choices.MarginPercent;
    options.AngleDegrees = choices.AngleDegrees;
    options.GapPercent = choices.GapPercent;
    return options;
}

MarkChoices WithinRange(MarkChoices choices) {
    choices.Colour &= 0xFFFFFFu;
    choices.PicturePercent = std::clamp(choices.PicturePercent, 1, 100);
    choices.TextPercent = std::clamp(choices.TextPercent, 1, 100);
    choices.MarginPercent = std::clamp(choices.MarginPercent, 0, 45);
    choices.AngleDegrees = std::clamp(choices.AngleDegrees, -360, 360);
    choices.GapPercent = std::clamp(choices.GapPercent, 0, 200);
    return choices;
}

std::string ChoicesSummary(const MarkChoices& choices) {
    std::string summary = choices.Kind == MarkKind::Text ? "文字水印" : "图片水印";
    if (choices.Kind == MarkKind::Picture && choices.PictureSized) summary += " · 按比例";
    if (choices.Tile) summary += " · 平铺";
    return summary;
}

}  // namespace velquo
