#pragma once
// What becomes of a picture's colour profile on its way to a JPEG output.
//
//  - no profile, or one that Little CMS refuses or that does not fit the samples: nothing; the
//    pixels go through as decoded and no profile is written;
//  - an RGB profile: the pixels stay as decoded and the output carries the profile byte for byte,
//    or, when rendering into sRGB is asked for, they are rendered and no profile is written;
//  - CMYK, grey and other non-RGB profiles: the pixels are rendered into sRGB, no profile written.
// Rendering runs row by row through one transform per profile shared by all workers.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "imaging/formats/DecodeNotes.h"
#include "imaging/colour/IccProfileReader.h"
#include "imaging/colour/ProfileTransform.h"
#include "imaging/Raster.h"

namespace velquo {

enum class ProfileHandling {
    Carry,         // keep RGB profiles with the pixels as decoded
    RenderToSrgb,  // render every tagged picture into sRGB and write no profile (for the web)
};

struct ColourPlan {
    std::vector<uint8_t> CarriedProfile;               // written into the output when not empty
    std::shared_ptr<const ProfileTransform> ArgbRows;  // over the decoded 0xAARRGGBB rows, in place
    std::shared_ptr<const ProfileTransform> CmykRows;  // over a JPEG or TIFF decoder's CMYK rows

    // Applies ArgbRows, if any, to a row in place.
    void RenderRow(uint32_t* row, int width) const {
        if (ArgbRows) ArgbRows->Apply(row, row, width);
    }
};

// The plan for the picture in bytes. Never throws for damaged profile data.
ColourPlan PlanColour(std::span<const uint8_t> picture, ProfileHandling handling);
// The plan for a profile already read from its picture.
ColourPlan PlanColour(EmbeddedProfile profile, ProfileHandling handling);

// DecodeImage, with the plan's rendering applied to the pixels (alpha kept as stored).
Raster DecodeImageInColour(std::span<const uint8_t> picture, const ColourPlan& plan,
                           DecodeNotes* notes = nullptr);

}  // namespace velquo
