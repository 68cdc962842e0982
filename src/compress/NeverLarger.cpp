#include "compress/NeverLarger.h"

#include <filesystem>

#include "exif/JpegImage.h"
#include "exif/StripJpegMetadata.h"
#include "files/FileIo.h"
#include "files/Paths.h"
#include "imaging/formats/ImageFormat.h"
#include "imaging/formats/JpegFrame.h"
#include "imaging/io/ByteSource.h"

namespace velquo {

std::optional<std::vector<uint8_t>> NeverLargerSource(const std::string& sourcePath,
                                                      std::span<const uint8_t> output, StripMetadata strip,
                                                      ProfileHandling profiles) {
    try {
        const std::filesystem::path path = PathFromUtf8(sourcePath);
        const FileByteSource source(path);
        // Only dropping whole segments makes a source smaller than its file.
        if (strip != StripMetadata::All && source.Size() >= output.size()) return std::nullopt;
        if (SniffImageFormat(ReadBytes(source, 0, FormatSniffBytes)) != ImageFormat::Jpeg)
            return std::nullopt;
        const std::optional<JpegFrame> frame = FindJpegFrame(source);
        const std::optional<JpegFrameSize> outputSize = ReadJpegFrameSize(output);
        if (!frame || !outputSize || (frame->Components != 1 && frame->Components != 3) ||
            frame->Width != static_cast<uint64_t>(outputSize->Width) ||
            frame->Height != static_cast<uint64_t>(outputSize->Height))
            return std::nullopt;

        std::optional<std::vector<uint8_t>> kept = StripJpegMetadata(ReadWholeFile(path), strip);
        if (!kept || kept->size() >= output.size()) return std::nullopt;
        const ColourPlan colour = PlanColour(*kept, profiles);
        if (colour.ArgbRows || colour.CmykRows) return std::nullopt;
        return kept;
    } catch (const std::exception&) {
        return std::nullopt;  // the output made from it is written
    }
}

}  // namespace velquo
