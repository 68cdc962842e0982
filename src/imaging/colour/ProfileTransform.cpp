#include "imaging/colour/ProfileTransform.h"

#include <lcms2.h>
#include <lcms2_plugin.h>

#include <algorithm>
#include <array>
#include <bit>
#include <compare>
#include <map>
#include <mutex>
#include <vector>

#include "imaging/colour/ColourContext.h"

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
        case TransformInput::ArgbRows:
        case TransformInput::LinearFloatRows: return space == ProfileSpace::Rgb;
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
        case TransformInput::LinearFloatRows: return TYPE_RGB_FLT;
    }
    return 0;
}

}  // namespace

// The transforms made so far, keyed by their profile's MD5 digest and size, so that no profile's
// bytes are kept. Bounded by the memory Little CMS holds for the transforms, the least recently
// used going first. A profile Little CMS refuses, or a transform it cannot make, is not kept: a
// stream of pictures with profiles of their own costs at most the bound, whatever they hold.
class ProfileTransformCache {
public:
    static ProfileTransformCache& Shared() {
        static ProfileTransformCache cache;
        return cache;
    }

    // Transforms in use stay alive with their users when the cache lets them go.
    static constexpr int64_t MaxBytes = int64_t{32} << 20;
    static constexpr size_t MaxEntries = 64;

    ProfileSpace Space(std::span<const uint8_t> profile) {
        const Key key = KeyOf(profile);
        std::lock_guard lock(mutex_);
        Entry* entry = EntryFor(key, profile);
        return entry != nullptr ? entry->Space : ProfileSpace::Unusable;
    }

    std::shared_ptr<const ProfileTransform> Transform(std::span<const uint8_t> profile,
                                                      TransformInput input) {
        const Key key = KeyOf(profile);
        std::lock_guard lock(mutex_);
        Entry* entry = EntryFor(key, profile);
        if (entry == nullptr || !Suits(entry->Space, input)) return nullptr;
        const auto found = entry->Transforms.find(input);
        if (found != entry->Transforms.end()) return found->second;
        const int64_t before = ColourBytesOfThisThread();
        std::shared_ptr<const ProfileTransform> made = Build(profile, input);
        if (!made) return nullptr;
        const int64_t bytes = std::max<int64_t>(0, ColourBytesOfThisThread() - before);
        entry->Transforms[input] = made;
        entry->Bytes += bytes;
        bytes_ += bytes;
        KeepWithinBounds(key);
        return made;
    }

private:
    struct Key {
        uint64_t Size = 0;
        std::array<uint8_t, 16> Digest{};
        auto operator<=>(const Key&) const = default;
    };

    struct Entry {
        ProfileSpace Space = ProfileSpace::Unusable;
        std::map<TransformInput, std::shared_ptr<const ProfileTransform>> Transforms;
        int64_t Bytes = 0;  // what Little CMS holds for the transforms
        uint64_t LastUse = 0;
    };

    static Key KeyOf(std::span<const uint8_t> profile) {
        Key key;
        key.Size = profile.size();
        cmsHANDLE md5 = cmsMD5alloc(static_cast<cmsContext>(ColourContext()));
        if (md5 == nullptr) return key;
        for (size_t at = 0; at < profile.size(); at += 1u << 30)
            cmsMD5add(md5, profile.data() + at,
                      static_cast<cmsUInt32Number>(std::min<size_t>(profile.size() - at, 1u << 30)));
        cmsProfileID digest;
        cmsMD5finish(&digest, md5);
        std::copy(std::begin(digest.ID8), std::end(digest.ID8), key.Digest.begin());
        return key;
    }

    // The entry for a profile Little CMS opens, made when missing; null for one it refuses.
    Entry* EntryFor(const Key& key, std::span<const uint8_t> profile) {
        auto found = entries_.find(key);
        if (found == entries_.end()) {
            cmsHPROFILE opened = OpenProfile(profile);
            if (opened == nullptr) return nullptr;
            Entry entry;
            entry.Space = SpaceOfOpened(opened);
            cmsCloseProfile(opened);
            if (entry.Space == ProfileSpace::Unusable) return nullptr;
            found = entries_.emplace(key, std::move(entry)).first;
            KeepWithinBounds(key);
        }
        found->second.LastUse = ++uses_;
        return &found->second;
    }

    // Lets the least recently used entries go, but the one just used, until the rest fit.
    void KeepWithinBounds(const Key& keep) {
        while (entries_.size() > 1 && (bytes_ > MaxBytes || entries_.size() > MaxEntries)) {
            auto oldest = entries_.end();
            for (auto at = entries_.begin(); at != entries_.end(); ++at)
                if (!(at->first == keep) &&
                    (oldest == entries_.end() || at->second.LastUse < oldest->second.LastUse))
                    oldest = at;
            bytes_ -= oldest->second.Bytes;
            entries_.erase(oldest);
        }
    }

    static cmsHPROFILE OpenProfile(std::span<const uint8_t> profile) {
        if (profile.size() < 128 || profile.size() > 0xFFFFFFFFu) return nullptr;
        return cmsOpenProfileFromMemTHR(static_cast<cmsContext>(ColourContext()), profile.data(),
                                        static_cast<cmsUInt32Number>(profile.size()));
    }

    static std::shared_ptr<const ProfileTransform> Build(std::span<const uint8_t> profile,
                                                         TransformInput input) {
        cmsHPROFILE source = OpenProfile(profile);
        if (source == nullptr) return nullptr;
        cmsHPROFILE srgb = cmsCreate_sRGBProfileTHR(static_cast<cmsContext>(ColourContext()));
        // No per-transform pixel cache, so that workers may share the transform. CMYK is rendered
        // as print is proofed on a screen: perceptual intent with black-point compensation. The
        // rest keeps its colours where sRGB can hold them (relative colorimetric), as a
        // colour-managed viewer shows a photo.
        const bool cmyk = input == TransformInput::CmykRows || input == TransformInput::InvertedCmykRows;
        const bool opaque = cmyk || input == TransformInput::LinearFloatRows;
        const cmsUInt32Number flags = cmsFLAGS_NOCACHE | (cmyk ? cmsFLAGS_BLACKPOINTCOMPENSATION : 0);
        const cmsUInt32Number intent = cmyk ? INTENT_PERCEPTUAL : INTENT_RELATIVE_COLORIMETRIC;
        cmsHTRANSFORM handle =
            srgb == nullptr ? nullptr
                            : cmsCreateTransformTHR(static_cast<cmsContext>(ColourContext()), source,
                                                    InputFormat(input), srgb, ArgbWords, intent, flags);
        cmsCloseProfile(source);
        if (srgb != nullptr) cmsCloseProfile(srgb);
        if (handle == nullptr) return nullptr;
        return std::shared_ptr<const ProfileTransform>(new ProfileTransform(handle, opaque));
    }

    std::mutex mutex_;
    std::map<Key, Entry> entries_;
    int64_t bytes_ = 0;
    uint64_t uses_ = 0;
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
