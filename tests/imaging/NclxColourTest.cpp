// Colour stated by numbers: which pictures get a profile, the profiles Little CMS makes of the
// numbers, and the tone map of HDR pictures, against the recommendations' own figures.

#include <gtest/gtest.h>

#include "imaging/colour/HdrToneMap.h"
#include "imaging/colour/NclxColour.h"
#include "imaging/colour/ProfileTransform.h"

namespace velquo {
namespace {

NclxColour Colour(int primaries, int transfer, std::initializer_list<double> xy) {
    NclxColour colour;
    colour.Primaries = primaries;
    colour.Transfer = transfer;
    std::copy(xy.begin(), xy.end(), colour.Chromaticities);
    return colour;
}

const std::initializer_list<double> Bt709 = {0.64, 0.33, 0.30, 0.60, 0.15, 0.06, 0.3127, 0.3290};
const std::initializer_list<double> P3 = {0.680, 0.320, 0.265, 0.690, 0.150, 0.060, 0.3127, 0.3290};
const std::initializer_list<double> Bt2020 = {0.708, 0.292, 0.170, 0.797, 0.131, 0.046, 0.3127, 0.3290};

TEST(NclxColour, OnlyOtherPrimariesGetAProfileAndOnlyPqAndHlgAreToneMapped) {
    const struct {
        NclxColour Colour;
        NclxHandling Expected;
    } cases[] = {
        {Colour(1, TransferSrgb, Bt709), NclxHandling::AsSrgb},
        {Colour(1, TransferBt709, Bt709), NclxHandling::AsSrgb},
        {Colour(2, TransferUnspecified, {}), NclxHandling::AsSrgb},  // what heif-enc writes into AVIF
        {Colour(12, TransferSrgb, P3), NclxHandling::Profile},
        {Colour(9, TransferBt2020TenBit, Bt2020), NclxHandling::Profile},
        {Colour(99, TransferSrgb, {}), NclxHandling::AsSrgb},  // primaries without a definition
        {Colour(9, TransferPq, Bt2020), NclxHandling::ToneMapped},
        {Colour(9, TransferHlg, Bt2020), NclxHandling::ToneMapped},
        {Colour(1, TransferPq, Bt709), NclxHandling::ToneMapped},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HandlingOf(c.Colour), c.Expected) << c.Colour.Primaries << "/" << c.Colour.Transfer;
}

// The same numbers make the same bytes (outputs must not depend on the time they were made), an
// RGB profile that Little CMS takes, described by name.
TEST(NclxColour, ProfilesAreTheSameBytesEveryTime) {
    const std::vector<uint8_t> p3 = NclxIccProfile(Colour(12, TransferSrgb, P3));
    ASSERT_GT(p3.size(), 128u);
    EXPECT_EQ(NclxIccProfile(Colour(12, TransferSrgb, P3)), p3);
    EXPECT_EQ(ProfileTransform::SpaceOf(p3), ProfileSpace::Rgb);
    EXPECT_NE(std::search(p3.begin(), p3.end(), std::begin("D\0i\0s\0p\0l\0a\0y\0 \0P\0003"),
                          std::end("D\0i\0s\0p\0l\0a\0y\0 \0P\0003") - 1),
              p3.end());  // "Display P3" in the description's UTF-16
    EXPECT_NE(NclxIccProfile(Colour(9, TransferBt709, Bt2020)), p3);
    EXPECT_EQ(ProfileTransform::SpaceOf(LinearLightProfile(Colour(9, TransferPq, Bt2020))),
              ProfileSpace::Rgb);
}

// BT.2020's and BT.709's luminance weights as their recommendations give them.
TEST(NclxColour, LuminanceWeightsFollowFromThePrimaries) {
    double weights[3];
    LuminanceWeights(Colour(9, TransferHlg, Bt2020), weights);
    EXPECT_NEAR(weights[0], 0.2627, 5e-4);
    EXPECT_NEAR(weights[1], 0.6780, 5e-4);
    EXPECT_NEAR(weights[2], 0.0593, 5e-4);
    LuminanceWeights(Colour(1, TransferHlg, Bt709), weights);
    EXPECT_NEAR(weights[0], 0.2126, 5e-4);
    EXPECT_NEAR(weights[1], 0.7152, 5e-4);
    EXPECT_NEAR(weights[2], 0.0722, 5e-4);
}

// BT.2390's roll-off: the identity up to its knee (about 88 cd/m² for these peaks), the 1000 cd/m²
// peak onto 203 cd/m², rising all the way, and beyond the peak clipped.
TEST(HdrToneMap, RollsHighlightsOffFromThePeakToReferenceWhite) {
    for (const double below : {0.0, 1.0, 20.0, 80.0})
        EXPECT_NEAR(HdrToneMap::RolledOff(below), below, 1e-6 + below * 1e-9);
    EXPECT_NEAR(HdrToneMap::RolledOff(HdrPeakLuminance), HdrReferenceWhite, 0.01);
    EXPECT_NEAR(HdrToneMap::RolledOff(4000), HdrReferenceWhite, 0.01);
    double last = 0;
    for (double nits = 1; nits <= 1000; nits += 1) {
        const double mapped = HdrToneMap::RolledOff(nits);
        EXPECT_GT(mapped, last) << nits;
        EXPECT_LE(mapped, nits + 1e-9) << nits;
        last = mapped;
    }
}

// PQ's codes are absolute: 10-bit code 594 is 203 cd/m² (BT.2408's reference white), which comes
// out at BT.2390's curve, and the black code at 0. HLG's 75 % signal is the same reference white
// once its OOTF for a 1000 cd/m² display has turned it into display light.
TEST(HdrToneMap, ReferenceWhiteOfPqAndHlgComeOutAlike) {
    const NclxColour pq = Colour(9, TransferPq, Bt2020), hlg = Colour(9, TransferHlg, Bt2020);
    const HdrToneMap pqMap(pq, 10), hlgMap(hlg, 10);
    const uint16_t pqWhite[3] = {594, 594, 594}, hlgWhite[3] = {767, 767, 767}, black[3] = {0, 0, 0};
    float fromPq[3], fromHlg[3], fromBlack[3];
    pqMap.LinearRow(pqWhite, 3, 1, fromPq);
    hlgMap.LinearRow(hlgWhite, 3, 1, fromHlg);
    pqMap.LinearRow(black, 3, 1, fromBlack);
    const double expected = HdrToneMap::RolledOff(HdrReferenceWhite) / HdrReferenceWhite;
    EXPECT_NEAR(fromPq[0], expected, 0.01);
    EXPECT_NEAR(fromHlg[1], expected, 0.01);
    EXPECT_EQ(fromBlack[2], 0.0f);
}

}  // namespace
}  // namespace velquo
