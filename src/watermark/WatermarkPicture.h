#pragma once
// The step the watermark run and the command line take for each picture, and what they check
// before the first one.

#include <memory>
#include <optional>
#include <string>

#include "imaging/formats/DecodeNotes.h"
#include "watermark/Mark.h"

namespace velquo {

struct WatermarkSettings {
    std::string WatermarkPath;
    std::string OutputFolder;   // ends with a separator
    int OpacityIndex = 0;       // 0 = 100 %, 1 = 90 %, … 9 = 10 %
    int Position = 1;           // 1 right bottom, 2 right top, 3 left bottom, 4 left top, 5 centre
    bool RenderToSrgb = false;  // the command line's --srgb; the window keeps profiles
    // The run's mark; none draws the picture at WatermarkPath as the plain watermark.
    std::shared_ptr<Mark> MarkToDraw;
};

// The message for a watermark picture that is not there.
std::string MissingWatermarkMessage(const std::string& watermarkPath);

// When a file exists at sourcePath, watermarks it into settings.OutputFolder under outputPath (when
// empty, WatermarkOutputPath) and returns that path; otherwise does nothing and returns nothing.
// Failures of WatermarkImage pass to the caller; a damaged source is told through notes.
std::optional<std::string> WatermarkPicture(const std::string& sourcePath, const WatermarkSettings& settings,
                                            const std::string& outputPath = {}, DecodeNotes* notes = nullptr);

}  // namespace velquo
