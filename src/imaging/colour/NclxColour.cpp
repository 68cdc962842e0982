#include "imaging/colour/NclxColour.h"

#include <lcms2.h>

#include <cstring>
#include <memory>
#include <string>

#include "imaging/colour/ColourContext.h"

namespace velquo {

namespace {

// BT.2020's primaries and D65, for an HDR picture that states no primaries of its own.
constexpr double Bt2020[8] = {0.708, 0.292, 0.170, 0.797, 0.131, 0.046, 0.3127, 0.3290};

bool Defined(const double xy[8]) {
    for (int i = 0; i < 8; i += 2)
        if (!(xy[i] > 0 && xy[i + 1] > 0 && xy[i] + xy[i + 1] <= 1)) return false;
    return true;
}

bool IsHdr(int transfer) {
    return transfer == TransferPq || transfer == TransferHlg;
}

// The chromaticities a profile is made from: the stated ones, or BT.2020's for an HDR picture that
// states none.
const double* ChromaticitiesOf(const NclxColour& colour) {
    return Defined(colour.Chromaticities) || !IsHdr(colour.Transfer) ? colour.Chromaticities : Bt2020;
}

struct CurveFree {
    void operator()(cmsToneCurve* curve) const { cmsFreeToneCurve(curve); }
};
using Curve = std::unique_ptr<cmsToneCurve, CurveFree>;

// The curve from the picture's samples to linear light: the inverse of the transfer function.
Curve CurveOf(int transfer) {
    const auto context = static_cast<cmsContext>(ColourContext());
    // Little CMS's type 4: y = (a x + b)^g for x >= d, y = c x below.
    const auto piecewise = [&](double g, double a, double b, double c, double d) {
        const double parameters[5] = {g, a, b, c, d};
        return Curve(cmsBuildParametricToneCurve(context, 4, parameters));
    };
    const auto power = [&](double g) { return Curve(cmsBuildGamma(context, g)); };
    switch (transfer) {
        case TransferBt709:
        case TransferBt601:
        case TransferBt1361:
        case TransferBt2020TenBit:
        case TransferBt2020TwelveBit: return piecewise(1 / 0.45, 1 / 1.099, 0.099 / 1.099, 1 / 4.5, 0.081);
        case TransferSmpte240: return piecewise(1 / 0.45, 1 / 1.1115, 0.1115 / 1.1115, 1 / 4.0, 0.0913);
        case TransferGamma22: return power(2.2);
        case TransferGamma28: return power(2.8);
        case TransferSmpte428: return power(2.6);
        case TransferLinear: return power(1.0);
        default: return piecewise(2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045);
    }
}

std::string PrimariesName(int primaries) {
    switch (primaries) {
        case 1: return "BT.709";
        case 4: return "BT.470 M";
        case 5: return "BT.601 625";
        case 6:
        case 7: return "BT.601 525";
        case 8: return "Generic film";
        case 9: return "BT.2020";
        case 10: return "SMPTE ST 428";
        case 11: return "DCI-P3";
        case 12: return "Display P3";
        case 22: return "EBU 3213";
        default: return "H.273 primaries " + std::to_string(primaries);
    }
}

std::string TransferName(int transfer) {
    switch (transfer) {
        case TransferBt709:
        case TransferBt601:
        case TransferBt1361:
        case TransferBt2020TenBit:
        case TransferBt2020TwelveBit: return "BT.709 transfer";
        case TransferSmpte240: return "SMPTE 240M transfer";
        case TransferGamma22: return "gamma 2.2";
        case TransferGamma28: return "gamma 2.8";
        case TransferSmpte428: return "gamma 2.6";
        case TransferLinear: return "linear";
        default: return "sRGB transfer";
    }
}

struct ProfileClose {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};

// The profile's bytes, the same whenever it is made: Little CMS stamps the time of making into the
// header, which is set to a fixed one here.
std::vector<uint8_t> ProfileBytes(const double xy[8], cmsToneCurve* curve, const std::string& description) {
    const auto context = static_cast<cmsContext>(ColourContext());
    if (curve == nullptr) return {};
    const cmsCIExyY white = {xy[6], xy[7], 1.0};
    const cmsCIExyYTRIPLE primaries = {{xy[0], xy[1], 1.0}, {xy[2], xy[3], 1.0}, {xy[4], xy[5], 1.0}};
    cmsToneCurve* curves[3] = {curve, curve, curve};
    const std::unique_ptr<void, ProfileClose> profile(
        cmsCreateRGBProfileTHR(context, &white, &primaries, curves));
    if (!profile) return {};
    cmsMLU* text = cmsMLUalloc(context, 1);
    const bool described = text != nullptr && cmsMLUsetASCII(text, "en", "US", description.c_str()) &&
                           cmsWriteTag(profile.get(), cmsSigProfileDescriptionTag, text);
    if (text != nullptr) cmsMLUfree(text);
    if (!described) return {};
    cmsUInt32Number size = 0;
    if (!cmsSaveProfileToMem(profile.get(), nullptr, &size) || size < 128) return {};
    std::vector<uint8_t> bytes(size);
    if (!cmsSaveProfileToMem(profile.get(), bytes.data(), &size)) return {};
    // The header's date and time (bytes 24 to 35): 2024-01-01 00:00:00.
    constexpr uint8_t Made[12] = {0x07, 0xE8, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0};
    std::memcpy(bytes.data() + 24, Made, sizeof Made);
    return bytes;
}

}  // namespace

NclxHandling HandlingOf(const NclxColour& colour) {
    if (IsHdr(colour.Transfer)) return NclxHandling::ToneMapped;
    if (colour.Primaries == 1 || colour.Primaries == 2 || !Defined(colour.Chromaticities))
        return NclxHandling::AsSrgb;
    return NclxHandling::Profile;
}

std::vector<uint8_t> NclxIccProfile(const NclxColour& colour) {
    const Curve curve = CurveOf(colour.Transfer);
    const std::string description =
        colour.Primaries == 12 && colour.Transfer == TransferSrgb
            ? "Display P3"
            : PrimariesName(colour.Primaries) + ", " + TransferName(colour.Transfer);
    return ProfileBytes(ChromaticitiesOf(colour), curve.get(), description);
}

std::vector<uint8_t> LinearLightProfile(const NclxColour& colour) {
    const Curve curve = CurveOf(TransferLinear);
    return ProfileBytes(ChromaticitiesOf(colour), curve.get(), PrimariesName(colour.Primaries) + ", linear");
}

void LuminanceWeights(const NclxColour& colour, double weights[3]) {
    const double* xy = ChromaticitiesOf(colour);
    // The XYZ of each primary at Y = 1 as columns, scaled so that together they give the white.
    double m[3][3];
    for (int i = 0; i < 3; ++i) {
        const double x = xy[2 * i], y = xy[2 * i + 1];
        m[0][i] = x / y;
        m[1][i] = 1;
        m[2][i] = (1 - x - y) / y;
    }
    const double w[3] = {xy[6] / xy[7], 1, (1 - xy[6] - xy[7]) / xy[7]};
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                       m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    // Cramer's rule for the scales s with m s = w; the luminance weights are s (row Y is all ones).
    for (int i = 0; i < 3; ++i) {
        double c[3][3];
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k) c[r][k] = k == i ? w[r] : m[r][k];
        const double detI = c[0][0] * (c[1][1] * c[2][2] - c[1][2] * c[2][1]) -
                            c[0][1] * (c[1][0] * c[2][2] - c[1][2] * c[2][0]) +
                            c[0][2] * (c[1][0] * c[2][1] - c[1][1] * c[2][0]);
        weights[i] = det != 0 ? detI / det : 1.0 / 3;
    }
}

}  // namespace velquo
