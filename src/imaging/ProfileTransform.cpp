#include "imaging/ProfileTransform.h"

#include <lcms2.h>

#include <bit>
#include <map>
#include <mutex>
#include <vector>

namespace velquo {

namespace {

constexpr bool LittleEndian = std::endian::native == std::endian::little;
// 0xAARRGGBB words as bytes in memory.
constexpr cmsUInt32Number ArgbWords = LittleEndian ? TYPE_BGRA_8 : TYPE_ARGB_8;
// The same words read as one grey channel (any of the three equal ones) and three bytes skipped.
constexpr cmsUInt32Number GreyInArgbWords =
    LittleEndian ? (COLORSPACE_SH(PT_GRAY) | CHANNELS_SH(1) | BYTES_SH(1) | EXTRA_SH(3))
                 : (COLORSPACE_SH(PT_GRAY) | CHANNELS_SH(1) | BYTES_SH(1) | EXTRA_SH(3) | SWAPFIRST_SH(1));
// The words' three channels as whatever the profile's space is.
constexpr cmsUInt32Number AnyInArgbWords =
    LittleEndian ? (CHANNELS_SH(3) | BYTES_SH(1) | EXTRA_SH(1) | DOSWAP_SH(1) | SWAPFIRST_SH(1))
                 : (CHANNELS_SH(3) | BYTES_SH(1) | EXTRA_SH(1) | SWAPFIRST_SH(1));

ProfileSpace SpaceOfOpened(cmsHPROFILE profile) {
    switch (cmsGetDeviceClass(profile)) {
        case cmsSigInputClass:
        case cmsSigDisplayClass:
        case cmsSigOutputClass:
        case cmsSigColorSpaceClass: break;
        default: return ProfileSpace::Unusable;
    }
    const cmsColorSpaceSignature space = cmsGetColorSpace(profile);
    if (space == cmsSigRgbData) return ProfileSpace::Rgb;
    if (space == cmsSigGrayData) return ProfileSpace::Grey;
    if (space == cmsSigCmykData) return ProfileSpace::Cmyk;
    switch (space) {
        case cmsSigLabData:
        case cmsSigXYZData:
        case cmsSigYCbCrData:
        case cmsSigLuvData:
        case cmsSigYxyData:
        case cmsSigHsvData:
        case cmsSigHlsData:
        case cmsSigCmyData: return ProfileSpace::OtherThreeChannel;
        default: return ProfileSpace::Unusable;
    }
}

bool Suits(ProfileSpace space, TransformInput input) {
    switch (input) {
        case TransformInput::ArgbRows: return space == ProfileSpace::Rgb;
        case TransformInput::GreyArgbRows: return space == ProfileSpace::Grey;
        case TransformInput::OtherArgbRows: return space == ProfileSpace::OtherThreeChannel;
        case TransformInput::CmykRows:
        case TransformInput::InvertedCmykRows: return space == ProfileSpace::Cmyk;
    }
    return false;
}

cmsUInt32Number InputFormat(TransformInput input) {
    switch (input) {
        case TransformInput::ArgbRows: return ArgbWords;
        case TransformInput::GreyArgbRows: return GreyInArgbWords;
        case TransformInput::OtherArgbRows: return AnyInArgbWords;
        case TransformInput::CmykRows: return TYPE_CMYK_8;
        case TransformInput::InvertedCmykRows: return TYPE_CMYK_8_REV;
    }
    return 0;
}

// Little CMS's context with its error log silenced: a refused profile is an ordinary outcome here.
cmsContext QuietContext() {
    static const cmsContext context = [] {
        cmsContext made = cmsCreateContext(nullptr, nullptr);
        cmsSetLogErrorHandlerTHR(made, nullptr);
        return made;
    }();
    return context;
}

}  // namespace

class ProfileTransformCache {
public:
    static ProfileTransformCache& Shared() {
        static ProfileTransformCache cache;
        return cache;
    }

    ProfileSpace Space(std::span<const uint8_t> profile) {
        std::lock_guard lock(mutex_);
        return EntryFor(profile).Space;
    }

    std::shared_ptr<const ProfileTransform> Transform(std::span<const uint8_t> profile,
                                                      TransformInput input) {
        std::lock_guard lock(mutex_);
        Entry& entry = EntryFor(profile);
        if (!Suits(entry.Space, input)) return nullptr;
        const auto found = entry.Transforms.find(input);
        if (found != entry.Transforms.end()) return found->second;
        return entry.Transforms[input] = Build(profile, input);
    }

private:
    struct Entry {
        ProfileSpace Space = ProfileSpace::Unusable;
        std::map<TransformInput, std::shared_ptr<const ProfileTransform>> Transforms;  // null: refused
    };

    // A batch meets a handful of profiles; past this many the cache starts afresh (transforms in
    // use stay alive with their users).
    static constexpr size_t MaxEntries = 64;

    Entry& EntryFor(std::span<const uint8_t> profile) {
        std::vector<uint8_t> key(profile.begin(), profile.end());
        const auto found = entries_.find(key);
        if (found != entries_.end()) return found->second;
        if (entries_.size() >= MaxEntries) entries_.clear();
        Entry entry;
        if (cmsHPROFILE opened = OpenProfile(profile)) {
            entry.Space = SpaceOfOpened(opened);
            cmsCloseProfile(opened);
        }
        return entries_.emplace(std::move(key), std::move(entry)).first->second;
    }

    static cmsHPROFILE OpenProfile(std::span<const uint8_t> profile) {
        if (profile.size() < 128 || profile.size() > 0xFFFFFFFFu) return nullptr;
        return cmsOpenProfileFromMemTHR(QuietContext(), profile.data(),
                                        static_cast<cmsUInt32Number>(profile.size()));
    }

    static std::shared_ptr<const ProfileTransform> Build(std::span<const uint8_t> profile,
                                                         TransformInput input) {
        cmsHPROFILE source = OpenProfile(profile);
        if (source == nullptr) return nullptr;
        cmsHPROFILE srgb = cmsCreate_sRGBProfileTHR(QuietContext());
        // No per-transform pixel cache, so that workers may share the transform. CMYK is rendered
        // as print is proofed on a screen: perceptual intent with black-point compensation. The
        // rest keeps its colours where sRGB can hold them (relative colorimetric), as a
        // colour-managed viewer shows a photo.
        const bool cmyk = input == TransformInput::CmykRows || input == TransformInput::InvertedCmykRows;
        const cmsUInt32Number flags = cmsFLAGS_NOCACHE | (cmyk ? cmsFLAGS_BLACKPOINTCOMPENSATION : 0);
        const cmsUInt32Number intent = cmyk ? INTENT_PERCEPTUAL : INTENT_RELATIVE_COLORIMETRIC;
        cmsHTRANSFORM handle = srgb == nullptr
                                   ? nullptr
                                   : cmsCreateTransformTHR(QuietContext(), source, InputFormat(input), srgb,
                                                           ArgbWords, intent, flags);
        cmsCloseProfile(source);
        if (srgb != nullptr) cmsCloseProfile(srgb);
        if (handle == nullptr) return nullptr;
        return std::shared_ptr<const ProfileTransform>(new ProfileTransform(handle, cmyk));
    }

    std::mutex mutex_;
    std::map<std::vector<uint8_t>, Entry> entries_;
};

ProfileTransform::~ProfileTransform() {
    cmsDeleteTransform(static_cast<cmsHTRANSFORM>(handle_));
}

void ProfileTransform::Apply(const void* in, uint32_t* out, int width) const {
    if (width <= 0) return;
    cmsDoTransform(static_cast<cmsHTRANSFORM>(handle_), in, out, static_cast<cmsUInt32Number>(width));
    if (opaqueOutput_)
        for (int x = 0; x < width; ++x) out[x] |= 0xFF000000u;
}

std::shared_ptr<const ProfileTransform> ProfileTransform::For(std::span<const uint8_t> profile,
                                                              TransformInput input) {
    return ProfileTransformCache::Shared().Transform(profile, input);
}

ProfileSpace ProfileTransform::SpaceOf(std::span<const uint8_t> profile) {
    return ProfileTransformCache::Shared().Space(profile);
}

}  // namespace velquo
