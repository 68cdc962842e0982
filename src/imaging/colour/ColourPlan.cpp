#include "imaging/colour/ColourPlan.h"

#include "imaging/colour/IccProfileReader.h"
#include "imaging/formats/ImageDecoder.h"
#include "imaging/formats/JpegRowReader.h"
#include "imaging/formats/TiffRowReader.h"
#include "imaging/formats/WholeRaster.h"

namespace velquo {

namespace {

// jpeglib writes at most 255 segments of 65,519 profile bytes.
constexpr size_t MaxCarriedProfileBytes = size_t{255} * 65519;

}  // namespace

ColourPlan PlanColour(std::span<const uint8_t> picture, ProfileHandling handling) {
    return PlanColour(ReadEmbeddedProfile(picture), handling);
}

ColourPlan PlanColour(EmbeddedProfile profile, ProfileHandling handling) {
    ColourPlan plan;
    if (profile.Bytes.empty()) return plan;

    const ProfileSpace space = ProfileTransform::SpaceOf(profile.Bytes);
    if (profile.Samples == SourceSamples::Cmyk) {
        if (space == ProfileSpace::Cmyk)
            plan.CmykRows =
                ProfileTransform::For(profile.Bytes, profile.InvertedCmyk ? TransformInput::InvertedCmykRows
                                                                          : TransformInput::CmykRows);
        return plan;
    }
    switch (space) {
        case ProfileSpace::Rgb: {
            // Built even when only carried: a profile Little CMS cannot make a transform of is
            // damaged, and goes no further.
            auto transform = ProfileTransform::For(profile.Bytes, TransformInput::ArgbRows);
            if (!transform) break;
            if (handling == ProfileHandling::RenderToSrgb)
                plan.ArgbRows = std::move(transform);
            else if (profile.Bytes.size() <= MaxCarriedProfileBytes)
                plan.CarriedProfile = std::move(profile.Bytes);
            break;
        }
        case ProfileSpace::Grey:
            if (profile.Samples == SourceSamples::Grey)
                plan.ArgbRows = ProfileTransform::For(profile.Bytes, TransformInput::GreyArgbRows);
            break;
        case ProfileSpace::OtherThreeChannel:
            if (profile.Samples == SourceSamples::Rgb)
                plan.ArgbRows = ProfileTransform::For(profile.Bytes, TransformInput::OtherArgbRows);
            break;
        case ProfileSpace::Cmyk:
        case ProfileSpace::Unusable: break;
    }
    return plan;
}

Raster DecodeImageInColour(std::span<const uint8_t> picture, const ColourPlan& plan, DecodeNotes* notes) {
    Raster raster;
    if (plan.CmykRows && SniffImageFormat(picture) == ImageFormat::Jpeg) {
        JpegRowReader reader(picture);
        reader.RenderCmykThrough(plan.CmykRows);
        raster = ReadWholeRaster(reader);
        if (notes && reader.Warnings() > 0) notes->Damaged = true;
    } else if (plan.CmykRows && SniffImageFormat(picture) == ImageFormat::Tiff) {
        TiffRowReader reader(picture);
        reader.RenderCmykThrough(plan.CmykRows);
        raster = ReadWholeRaster(reader);
    } else {
        raster = DecodeImage(picture, notes);
    }
    if (plan.ArgbRows)
        for (int y = 0; y < raster.Height; ++y) plan.RenderRow(raster.Row(y), raster.Width);
    return raster;
}

}  // namespace velquo
