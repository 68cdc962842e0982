#include "watermark/WatermarkImage.h"

#include <new>
#include <vector>

#include "exif/ViewerOrientation.h"
#include "files/FileIo.h"
#include "files/Paths.h"
#include "imaging/colour/ColourPlan.h"
#include "imaging/geometry/Draw.h"
#include "imaging/formats/ImageDecoder.h"
#include "imaging/formats/JpegWriter.h"
#include "imaging/geometry/Orientation.h"
#include "imaging/io/Status.h"
#include "watermark/Mark.h"

namespace velquo {

namespace {

constexpr int WatermarkQuality = 100;

void Compose(const std::string& sourcePath, Mark& mark, const std::string& outputPath, int opacityIndex,
             int position, ProfileHandling profiles, DecodeNotes* sourceNotes) {
    ColourPlan colour;
    Raster source;
    {
        // The file's bytes are let go before the canvas is made, so they never add to the peak.
        const std::vector<uint8_t> sourceBytes = ReadImageFile(PathFromUtf8(sourcePath));
        colour = PlanColour(sourceBytes, profiles);
        source = DecodeImageInColour(sourceBytes, colour, sourceNotes);
        // Upright as a viewer shows it, so that the mark lands in the corner the user sees; the
        // output carries no orientation of its own.
        if (const int orientation = ViewerOrientation(sourceBytes); orientation != OrientationAsStored)
            source = Oriented(source, orientation);
    }

    Raster canvas(source.Width, source.Height, 0x00000000u);
    DrawImage(canvas, source, 0, 0);
    mark.DrawOn(canvas, position, WatermarkAlphaScale(opacityIndex));

    // The writer drops alpha, so translucent areas (a translucent source, a transparent canvas
    // edge) are flattened onto white first, as compressed pictures are.
    ComposeOverWhite(canvas);
    const std::vector<uint8_t> stream =
        EncodeJpeg(canvas, JpegSettings{WatermarkQuality, true}, colour.CarriedProfile);
    try {
        WriteFileAtomically(PathFromUtf8(outputPath), stream);
    } catch (const FileError& error) {
        // The output file could not be created or written: the system refused.
        throw ImagingError(Status::Win32Error, 0, error.what());
    }
}

}  // namespace

float WatermarkAlphaScale(int opacityIndex) {
    return static_cast<float>(1.0L - static_cast<long double>(opacityIndex) / 10.0L);
}

void WatermarkImage(const std::string& sourcePath, Mark& mark, const std::string& outputPath,
                    int opacityIndex, int position, ProfileHandling profiles, DecodeNotes* sourceNotes) {
    try {
        Compose(sourcePath, mark, outputPath, opacityIndex, position, profiles, sourceNotes);
    } catch (const std::bad_alloc&) {
        throw ImagingError(Status::OutOfMemory);
    }
}

void WatermarkImage(const std::string& sourcePath, const std::string& watermarkPath,
                    const std::string& outputPath, int opacityIndex, int position, ProfileHandling profiles,
                    DecodeNotes* sourceNotes) {
    Mark plain(MarkOptions{}, watermarkPath);
    WatermarkImage(sourcePath, plain, outputPath, opacityIndex, position, profiles, sourceNotes);
}

}  // namespace velquo
