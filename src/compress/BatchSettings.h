#pragma once
// The compress tab's controls as Button1Click reads them, and the settings of a batch taken from
// them once, before any worker starts.

#include <cstdint>
#include <string>
#include <string_view>

#include "compress/SizeBudget.h"

namespace velquo {

// The size limit the window offers first, in KB: what upload forms commonly ask of a photograph.
inline constexpr int32_t DefaultSizeLimitKb = 200;

struct CompressControls {
    std::string OutputFolderText;  // Edit3
    std::string QualityText;       // ComboBox3
    int SizeUnitIndex = 0;         // ComboBox2: 0 "%", 1 "像素"
    std::string SizeText;          // ComboBox1
    bool SizeLimitOn = false;      // sCheckBox1
    std::string SizeLimitText{};   // sComboBox4, in KB
};

struct BatchSettings {
    std::string OutputFolder;  // the folder text without the blanks around it: the report's $path$
    std::string OutputDir;     // OutputFolder with a trailing separator, handed to every worker
    int32_t JpegQuality = 90;
    uint8_t SizeMode = 1;  // 1 percent, 2 pixels of the longer side
    int32_t SizeValue = 50;
    bool RenderToSrgb = false;  // the command line's --srgb; the window keeps profiles
    SizeBudget Budget{};        // off unless a size limit is set
};

// text without the blanks and control characters around it.
std::string TrimBlanks(std::string_view text);

// Quality from the quality text (90 when empty or no whole number), size mode from the unit's
// index, size value from the size text (50 when empty or no whole number), the folder trimmed.
// With the size limit on, its text in KB (1024 bytes) is the budget (DefaultSizeLimitKb when empty
// or no whole number; a negative number counts as 0, which no picture can meet).
BatchSettings ReadBatchSettings(const CompressControls& controls);

}  // namespace velquo
