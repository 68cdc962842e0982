// Fuzzes the colour-profile path: the input is a profile, opened by Little CMS and made into every
// kind of transform, then carried in a JPEG (APP2 segments) and a PNG (iCCP chunk) through the
// colour plan, the decoders and the compression.

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Require.h"
#include "compress/ScalePipeline.h"
#include "imaging/colour/ColourPlan.h"
#include "imaging/colour/IccProfileReader.h"
#include "imaging/formats/JpegWriter.h"
#include "imaging/io/Status.h"

namespace {

using velquo::fuzz::Require;

void PutChunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
    const auto put32 = [&png](uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<uint8_t>(value >> shift));
    };
    put32(static_cast<uint32_t>(data.size()));
    const size_t typeAt = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    put32(static_cast<uint32_t>(crc32(0, png.data() + typeAt, static_cast<uInt>(png.size() - typeAt))));
}

std::vector<uint8_t> Deflated(const std::vector<uint8_t>& bytes) {
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::vector<uint8_t> out(size);
    compress2(out.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()), 1);
    out.resize(size);
    return out;
}

// A 2 × 2 PNG, grey or RGB, carrying profile in its iCCP chunk.
std::vector<uint8_t> PngWithProfile(std::span<const uint8_t> profile, bool grey) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PutChunk(png, "IHDR", {0, 0, 0, 2, 0, 0, 0, 2, 8, static_cast<uint8_t>(grey ? 0 : 2), 0, 0, 0});
    std::vector<uint8_t> iccp = {'f', 'u', 'z', 'z', 0, 0};
    const std::vector<uint8_t> packed = Deflated(std::vector<uint8_t>(profile.begin(), profile.end()));
    iccp.insert(iccp.end(), packed.begin(), packed.end());
    PutChunk(png, "iCCP", iccp);
    std::vector<uint8_t> rows;
    for (int y = 0; y < 2; ++y) {
        rows.push_back(0);
        for (int x = 0; x < (grey ? 2 : 6); ++x) rows.push_back(static_cast<uint8_t>(40 * (x + y) + 20));
    }
    PutChunk(png, "IDAT", Deflated(rows));
    PutChunk(png, "IEND", {});
    return png;
}

void ThroughPicture(const std::vector<uint8_t>& picture, std::span<const uint8_t> profile) {
    for (const auto handling : {velquo::ProfileHandling::Carry, velquo::ProfileHandling::RenderToSrgb}) {
        const velquo::ColourPlan plan = velquo::PlanColour(picture, handling);
        Require(plan.CarriedProfile.empty() ||
                    std::equal(plan.CarriedProfile.begin(), plan.CarriedProfile.end(), profile.begin(), profile.end()),
                "a carried profile is the picture's own, byte for byte");
        Require(handling == velquo::ProfileHandling::Carry || plan.CarriedProfile.empty(),
                "rendering into sRGB carries no profile");
        try {
            velquo::DecodeImageInColour(picture, plan);
            const std::vector<uint8_t> output = velquo::CompressPicture(
                picture, 90, velquo::Sizing::Percent, 100, velquo::ScalingPath::ShrinkOnLoad, handling);
            Require(velquo::ReadEmbeddedProfile(output).Bytes == plan.CarriedProfile,
                    "the output carries exactly the planned profile");
        } catch (const velquo::ImagingError&) {
            // A picture the decoders refuse is fine; a crash is not.
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> profile(data, size);
    velquo::ProfileTransform::SpaceOf(profile);
    uint32_t argb[4] = {0xFF000000u, 0x80FF0000u, 0x0000FF00u, 0xFF808080u};
    const uint8_t cmyk[16] = {0, 0, 0, 0, 255, 255, 255, 255, 10, 200, 30, 90, 128, 128, 128, 128};
    using velquo::TransformInput;
    for (const TransformInput input : {TransformInput::ArgbRows, TransformInput::GreyArgbRows,
                                       TransformInput::OtherArgbRows}) {
        if (const auto transform = velquo::ProfileTransform::For(profile, input)) {
            uint32_t row[4] = {argb[0], argb[1], argb[2], argb[3]};
            transform->Apply(row, row, 4);
            for (int x = 0; x < 4; ++x) Require(row[x] >> 24 == argb[x] >> 24, "alpha survives rendering");
        }
    }
    for (const TransformInput input : {TransformInput::CmykRows, TransformInput::InvertedCmykRows}) {
        if (const auto transform = velquo::ProfileTransform::For(profile, input)) {
            uint32_t row[4];
            transform->Apply(cmyk, row, 4);
            for (uint32_t pixel : row) Require(pixel >> 24 == 0xFF, "CMYK comes out opaque");
        }
    }
    if (size == 0) return 0;

    velquo::Raster raster(3, 2, 0xFF336699u);
    raster.At(1, 1) = 0xFFEEDD00u;
    if (size <= size_t{255} * 65519) ThroughPicture(velquo::EncodeJpeg(raster, {90, false}, profile), profile);
    ThroughPicture(PngWithProfile(profile, false), profile);
    ThroughPicture(PngWithProfile(profile, true), profile);
    return 0;
}
