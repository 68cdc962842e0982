#include "watermark/WatermarkPicture.h"

#include "files/FileIo.h"
#include "watermark/WatermarkImage.h"
#include "watermark/WatermarkOutputName.h"

namespace velquo {

std::string MissingWatermarkMessage(const std::string& watermarkPath) {
    return "您所选择的水印图片: " + watermarkPath + "不存在，请确认设置无误！";
}

std::optional<std::string> WatermarkPicture(const std::string& sourcePath, const WatermarkSettings& settings,
                                            const std::string& outputPath, DecodeNotes* notes) {
    if (!FileExistsAt(sourcePath)) return std::nullopt;
    std::string output =
        outputPath.empty() ? WatermarkOutputPath(sourcePath, settings.OutputFolder) : outputPath;
    const ProfileHandling profiles =
        settings.RenderToSrgb ? ProfileHandling::RenderToSrgb : ProfileHandling::Carry;
    if (settings.MarkToDraw)
        WatermarkImage(sourcePath, *settings.MarkToDraw, output, settings.OpacityIndex, settings.Position,
                       profiles, notes);
    else
        WatermarkImage(sourcePath, settings.WatermarkPath, output, settings.OpacityIndex, settings.Position,
                       profiles, notes);
    return output;
}

}  // namespace velquo
