#pragma once

#include <cstdint>
#include <string>

#include "compress/OutputSettings.h"
#include "compress/SizeBudget.h"
#include "compress/Sizing.h"

namespace velquo {

// What one compression worker is given, copied into it at creation; it reads nothing else.
struct CompressJob {
    std::string SourcePath;  // UTF-8 full path of a picture file
    std::string OutputDir;   // output folder, ending with a path separator
    int32_t JpegQuality = 90;
    Sizing SizeMode = Sizing::Percent;
    int32_t SizeValue = 50;
    // The output file claimed for this job in its batch; empty for the one CompressOutputPath names.
    std::string OutputPath;
    bool RenderToSrgb = false;  // render tagged pictures into sRGB and write no profile
    // An earlier entry of the batch names the same file: that entry's worker makes the picture,
    // into the same OutputPath, and this one writes nothing.
    bool Repeat = false;
    SizeBudget Budget{};     // off unless MaxBytes is set
    int32_t SizeHeight = 0;  // the box's height, for Sizing::Fit and Sizing::Fill
    OutputSettings Output{};
};

}  // namespace velquo
