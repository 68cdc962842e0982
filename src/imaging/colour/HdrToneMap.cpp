#include "imaging/colour/HdrToneMap.h"

#include <algorithm>
#include <cmath>

namespace velquo {

namespace {

// SMPTE ST 2084 (PQ) constants.
constexpr double M1 = 2610.0 / 16384, M2 = 2523.0 / 4096 * 128;
constexpr double C1 = 3424.0 / 4096, C2 = 2413.0 / 4096 * 32, C3 = 2392.0 / 4096 * 32;

// The PQ signal of a luminance (cd/m²), and back.
double PqOf(double luminance) {
    const double y = std::pow(std::clamp(luminance / 10000, 0.0, 1.0), M1);
    return std::pow((C1 + C2 * y) / (1 + C3 * y), M2);
}
double LuminanceOfPq(double signal) {
    const double e = std::pow(std::clamp(signal, 0.0, 1.0), 1 / M2);
    return 10000 * std::pow(std::max(e - C1, 0.0) / (C2 - C3 * e), 1 / M1);
}

// BT.2100's HLG inverse OETF: the scene light (0 to 1) of a signal.
double SceneOfHlg(double signal) {
    constexpr double A = 0.17883277, B = 1 - 4 * A;
    const double C = 0.5 - A * std::log(4 * A);
    const double e = std::clamp(signal, 0.0, 1.0);
    return e <= 0.5 ? e * e / 3 : (std::exp((e - C) / A) + B) / 12;
}

// HLG's system gamma for a 1000 cd/m² display.
constexpr double HlgGamma = 1.2;

}  // namespace

double HdrToneMap::RolledOff(double luminance) {
    // BT.2390's EETF with a source black and a target black of 0.
    static const double sourcePeak = PqOf(HdrPeakLuminance);
    static const double targetPeak = PqOf(HdrReferenceWhite) / sourcePeak;
    static const double kneeStart = 1.5 * targetPeak - 0.5;
    static const double kneeLuminance = LuminanceOfPq(kneeStart * sourcePeak);
    if (luminance <= kneeLuminance)
        return std::max(luminance, 0.0);  // below the knee the EETF is the identity
    const double e1 = std::min(PqOf(luminance) / sourcePeak, 1.0);
    double e2 = e1;
    if (e1 >= kneeStart) {
        const double t = (e1 - kneeStart) / (1 - kneeStart), t2 = t * t, t3 = t2 * t;
        e2 = (2 * t3 - 3 * t2 + 1) * kneeStart + (t3 - 2 * t2 + t) * (1 - kneeStart) +
             (-2 * t3 + 3 * t2) * targetPeak;
    }
    return LuminanceOfPq(e2 * sourcePeak);
}

HdrToneMap::HdrToneMap(const NclxColour& colour, int bits) : hlg_(colour.Transfer == TransferHlg) {
    LuminanceWeights(colour, weights_);
    const int top = (1 << std::clamp(bits, 8, 16)) - 1;
    bySample_.resize(static_cast<size_t>(top) + 1);
    for (int v = 0; v <= top; ++v) {
        const double signal = static_cast<double>(v) / top;
        bySample_[static_cast<size_t>(v)] = static_cast<float>(
            hlg_ ? SceneOfHlg(signal) : RolledOff(LuminanceOfPq(signal)) / HdrReferenceWhite);
    }
}

void HdrToneMap::LinearRow(const uint16_t* samples, int channels, int width, float* linear) const {
    const size_t top = bySample_.size() - 1;
    const auto at = [&](uint16_t v) { return bySample_[std::min<size_t>(v, top)]; };
    for (int x = 0; x < width; ++x, samples += channels, linear += 3) {
        const float r = at(samples[0]), g = at(samples[1]), b = at(samples[2]);
        if (!hlg_) {
            linear[0] = r, linear[1] = g, linear[2] = b;
            continue;
        }
        // The OOTF: the display light of the scene light, scaled by the scene's luminance.
        const double scene = weights_[0] * r + weights_[1] * g + weights_[2] * b;
        const double scale = scene > 0 ? HdrPeakLuminance * std::pow(scene, HlgGamma - 1) : 0;
        linear[0] = static_cast<float>(RolledOff(scale * r) / HdrReferenceWhite);
        linear[1] = static_cast<float>(RolledOff(scale * g) / HdrReferenceWhite);
        linear[2] = static_cast<float>(RolledOff(scale * b) / HdrReferenceWhite);
    }
}

}  // namespace velquo
