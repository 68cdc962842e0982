#pragma once
// Transforms from a picture's ICC profile into sRGB through Little CMS, built once per distinct
// profile and kind of rows and shared by every worker.

#include <cstdint>
#include <memory>
#include <span>

namespace velquo {

// The rows a transform reads. The sRGB rows it writes are always 0xAARRGGBB words.
enum class TransformInput {
    ArgbRows,          // 0xAARRGGBB words of an RGB profile; alpha left as it is
    GreyArgbRows,      // 0xAARRGGBB words whose three channels hold the same grey; alpha left as it is
    OtherArgbRows,     // 0xAARRGGBB words holding a 3-channel profile's samples (Lab, YCbCr, …)
    CmykRows,          // 4 bytes a pixel, 0 for no ink
    InvertedCmykRows,  // 4 bytes a pixel, 255 for no ink (Adobe's way)
    LinearFloatRows    // 3 floats a pixel of an RGB profile (linear light, 1.0 its white); out opaque
};

// What the profile's data colour space is, as far as the colour step cares.
enum class ProfileSpace { Rgb, Grey, Cmyk, OtherThreeChannel, Unusable };

class ProfileTransform {
public:
    ~ProfileTransform();
    ProfileTransform(const ProfileTransform&) = delete;
    ProfileTransform& operator=(const ProfileTransform&) = delete;

    // Width pixels from in to out, which may be the same row for the ARGB kinds. Safe to call from
    // several threads at once. CMYK rows come out opaque.
    void Apply(const void* in, uint32_t* out, int width) const;

    // The transform for the profile's bytes and that kind of rows, or null when Little CMS refuses
    // the profile or it does not suit those rows. Cached; never throws for bad profile data.
    static std::shared_ptr<const ProfileTransform> For(std::span<const uint8_t> profile,
                                                       TransformInput input);

    // The profile's space (Unusable when Little CMS cannot open it, or it is a device link, an
    // abstract or a named-colour profile). Cached like the transforms.
    static ProfileSpace SpaceOf(std::span<const uint8_t> profile);

private:
    ProfileTransform(void* handle, bool opaqueOutput) : handle_(handle), opaqueOutput_(opaqueOutput) {}
    friend class ProfileTransformCache;
    void* handle_;  // cmsHTRANSFORM
    bool opaqueOutput_;
};

}  // namespace velquo
