#pragma once
// The compress tab's controls as Button1Click reads them, and the settings of a batch taken from
// them once, before any worker starts.

#include <cstdint>
#include <string>
#include <string_view>

#include "compress/OutputSettings.h"
#include "compress/SizeBudget.h"
#include "compress/Sizing.h"
#include "files/OutputFolder.h"

namespace velquo {

// The size limit the window offers first, in KB: what upload forms commonly ask of a photograph.
inline constexpr int32_t DefaultSizeLimitKb = 200;

// The choices beyond the compress tab's controls (the window's "更多设置" dialog, the command
// line's options for them): a size that overrides the tab's, and the output's settings.
struct MoreCompressChoices {
    Sizing SizeMode = Sizing::None;  // None: the tab's size; else a box sizing (IsBoxSizing)
    int32_t BoxWidth = 0;            // pixels: the width (Sizing::Width, the boxes)
    int32_t BoxHeight = 0;           // pixels: the height (Sizing::Height, the boxes)
    OutputSettings Output{};

    bool operator==(const MoreCompressChoices&) const = default;
    bool AnyOn() const { return SizeMode != Sizing::None || Output.AnyOn(); }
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
    Sizing SizeMode = Sizing::Percent;  // the tab's Percent or LongerSide, or a box sizing from More
    int32_t SizeValue = 50;
    bool RenderToSrgb = false;  // the command line's --srgb; the window keeps profiles
    SizeBudget Budget{};        // off unless a size limit is set
    int32_t SizeHeight = 0;     // the box's height, for Sizing::Fit and Sizing::Fill
    OutputSettings Output{};    // all off unless chosen
    // How much of OutputFolder's path is made: the window's one level, the command line's every one.
    FolderLevels OutputFolderLevels = FolderLevels::One;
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
