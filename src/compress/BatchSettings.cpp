#include "compress/BatchSettings.h"

#include <algorithm>

#include "files/Paths.h"
#include "text/Numbers.h"

namespace velquo {

std::string TrimBlanks(std::string_view text) {
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return std::string(text);
}

BatchSettings ReadBatchSettings(const CompressControls& controls) {
    BatchSettings settings;
    settings.OutputFolder = TrimBlanks(controls.OutputFolderText);
    // The workers write into the folder that was checked and created, the trimmed one.
    settings.OutputDir = WithTrailingSeparator(settings.OutputFolder);
    settings.JpegQuality = NumberOrDefault(TrimBlanks(controls.QualityText), 90);
    // ComboBox2's items stand in the order of FitSize's modes.
    settings.SizeMode = static_cast<Sizing>(static_cast<uint8_t>(controls.SizeUnitIndex + 1));
    settings.SizeValue = NumberOrDefault(TrimBlanks(controls.SizeText), 50);
    if (controls.SizeLimitOn) {
        const int32_t kilobytes = NumberOrDefault(TrimBlanks(controls.SizeLimitText), DefaultSizeLimitKb);
        settings.Budget.MaxBytes = static_cast<uint64_t>(std::max(kilobytes, 0)) * 1024;
    }
    const MoreCompressChoices& more = controls.More;
    if (IsBoxSizing(more.SizeMode)) {
        settings.SizeMode = more.SizeMode;
        settings.SizeValue = more.SizeMode == Sizing::Height ? more.BoxHeight : more.BoxWidth;
        settings.SizeHeight = more.BoxHeight;
    }
    settings.Output = more.Output;
    return settings;
}

}  // namespace velquo
