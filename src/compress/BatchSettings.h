#pragma once
// The compress tab's controls as Button1Click reads them, and the settings of a batch taken from
// them once, before any worker starts.

#include <cstdint>
#include <string>
#include <string_view>

#include "compress/OutputSettings.h"
#include "compress/SizeBudget.h"

namespace velquo {

// The size limit the window offers first, in KB: what upload forms commonly ask of a photograph.
inline constexpr int32_t DefaultSizeLimitKb = 200;

// The choices beyond the compress tab's controls (the window's "更多设置" dialog, the command
// line's options for them): a size that overrides the tab's, and the output's settings.
struct MoreCompressChoices {
    uint8_t SizeMode = 0;   // 0: the tab's size; else SizeByWidth, SizeByHeight, SizeToFit or SizeToFill
    int32_t BoxWidth = 0;   // pixels: the width (SizeByWidth, the boxes)
    int32_t BoxHeight = 0;  // pixels: the height (SizeByHeight, the boxes)
    OutputSettings Output{};

    bool operator==(const MoreCompressChoices&) const = default;
    bool AnyOn() const { return SizeMode != 0 || Output.AnyOn(); }
};

struct CompressControls {
    std::string OutputFolderText;  // Edit3
    std::string QualityText;       // ComboBox3
    int SizeUnitIndex = 0;         // ComboBox2: 0 "%", 1 "像素"
    std::string SizeText;          // ComboBox1
    bool SizeLimitOn = false;      // sCheckBox1
    std::string SizeLimitText{};   // sComboBox4, in KB
    MoreCompressChoices More{};    // the "更多设置" dialog's
};

struct BatchSettings {
    std::string OutputFolder;  // the folder text without the blanks around it: the report's $path$
    std::string OutputDir;     // OutputFolder with a trailing separator, handed to every worker
    int32_t JpegQuality = 90;
    uint8_t SizeMode = 1;  // 1 percent, 2 pixels of the longer side; 3 to 6 from OutputSettings' choices
    int32_t SizeValue = 50;
    bool RenderToSrgb = false;  // the command line's --srgb; the window keeps profiles
    SizeBudget Budget{};        // off unless a size limit is set
    int32_t SizeHeight = 0;     // the box's height, for size modes 5 (fit) and 6 (fill)
    OutputSettings Output{};    // all off unless chosen
};

// text without the blanks and control characters around it.
std::string TrimBlanks(std::string_view text);

// Quality from the quality text (90 when empty or no whole number), size mode from the unit's
// index, size value from the size text (50 when empty or no whole number), the folder trimmed.
// With the size limit on, its text in KB (1024 bytes) is the budget (DefaultSizeLimitKb when empty
// or no whole number; a negative number counts as 0, which no picture can meet). A size chosen in
// More replaces the tab's; More's output settings are taken as they are.
BatchSettings ReadBatchSettings(const CompressControls& controls);

}  // namespace velquo
