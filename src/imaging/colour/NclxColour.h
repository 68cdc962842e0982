#pragma once
// The colour a HEIF or AVIF states by numbers ('nclx', the code points of ITU-T H.273) instead of
// an ICC profile: its primaries, white point and transfer. Pictures in sRGB or BT.709 primaries
// with an SDR transfer go through as decoded, as they always have; other primaries with an SDR
// transfer get an equivalent ICC profile made with Little CMS, which is then handled as any RGB
// profile; an HDR transfer (PQ or HLG) is rendered into sRGB by the reader (HdrToneMap).

#include <cstdint>
#include <vector>

namespace velquo {

// H.273 transfer characteristics with a meaning here.
enum NclxTransferCode : int {
    TransferBt709 = 1,
    TransferUnspecified = 2,
    TransferGamma22 = 4,
    TransferGamma28 = 5,
    TransferBt601 = 6,
    TransferSmpte240 = 7,
    TransferLinear = 8,
    TransferBt1361 = 12,
    TransferSrgb = 13,
    TransferBt2020TenBit = 14,
    TransferBt2020TwelveBit = 15,
    TransferPq = 16,
    TransferSmpte428 = 17,
    TransferHlg = 18,
};

struct NclxColour {
    int Primaries = 2;  // H.273 colour primaries; 1 is BT.709 (sRGB's), 2 unspecified
    int Transfer = TransferUnspecified;
    // x and y of red, green, blue and white, as the primaries' code point defines them; all 0 for
    // a code point without a definition.
    double Chromaticities[8] = {};
};

enum class NclxHandling {
    AsSrgb,      // sRGB or BT.709 primaries (or none stated) with an SDR transfer: as decoded
    Profile,     // other primaries with an SDR transfer: an equivalent ICC profile
    ToneMapped,  // a PQ or HLG transfer: rendered into sRGB
};

NclxHandling HandlingOf(const NclxColour& colour);

// The ICC profile equivalent to colour: its primaries and white point, the transfer's curve (the
// inverse of the transfer function H.273 gives; an unknown transfer counts as sRGB's). Made with
// Little CMS, the same bytes for the same colour; empty when Little CMS cannot make it.
std::vector<uint8_t> NclxIccProfile(const NclxColour& colour);

// A profile of colour's primaries and white point with a linear curve: the light a tone map gives.
std::vector<uint8_t> LinearLightProfile(const NclxColour& colour);

// The weights of red, green and blue in the luminance of colour's primaries (linear light).
void LuminanceWeights(const NclxColour& colour, double weights[3]);

}  // namespace velquo
