#pragma once
// HDR pictures (a PQ or HLG transfer) brought down to what an sRGB screen shows, by published
// recommendations rather than a curve of our own:
//  - the light is taken as a 1000 cd/m² display shows it: PQ's absolute luminance as coded, HLG
//    through BT.2100's inverse OETF and its OOTF for a 1000 cd/m² display (system gamma 1.2);
//  - highlights are rolled off with BT.2390's EETF (the Hermite spline in the PQ domain) from a
//    1000 cd/m² peak to 203 cd/m², each of red, green and blue on its own; light beyond the
//    peak is clipped;
//  - 203 cd/m², BT.2408's HDR reference white, becomes 1.0: sRGB's white.
// The result is linear light in the picture's own primaries; Little CMS then brings it into sRGB
// (LinearLightProfile, relative colorimetric: colours outside sRGB are clipped).

#include <cstdint>
#include <vector>

#include "imaging/colour/NclxColour.h"

namespace velquo {

// The peak the roll-off starts from, and the luminance that becomes sRGB white (cd/m²).
inline constexpr double HdrPeakLuminance = 1000;
inline constexpr double HdrReferenceWhite = 203;

class HdrToneMap {
public:
    // For samples of bits bits (8 to 16) coded with colour's transfer (PQ or HLG).
    HdrToneMap(const NclxColour& colour, int bits);

    // width pixels of interleaved samples, channels to a pixel (the first three red, green, blue),
    // into three floats a pixel of linear light, 1.0 being sRGB's white.
    void LinearRow(const uint16_t* samples, int channels, int width, float* linear) const;

    // The display luminance (cd/m²) after the roll-off, for the display luminance given.
    static double RolledOff(double luminance);

private:
    bool hlg_ = false;
    double weights_[3] = {};
    std::vector<float> bySample_;  // PQ: sample to tone-mapped light; HLG: sample to scene light
};

}  // namespace velquo
