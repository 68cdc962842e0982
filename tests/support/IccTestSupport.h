#pragma once
// Helpers for the colour tests: Debian's profiles, JPEG and PNG files with profiles put in or
// taken apart by hand, and profiles damaged in the ways pictures out there carry them.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace velquo::test {

// Profiles from colord-data, libgs-common and icc-profiles-free.
inline constexpr const char* AdobeRgbProfilePath = "/usr/share/color/icc/colord/AdobeRGB1998.icc";
inline constexpr const char* SrgbProfilePath = "/usr/share/color/icc/colord/sRGB.icc";
inline constexpr const char* CmykProfilePath = "/usr/share/color/icc/ghostscript/default_cmyk.icc";
inline constexpr const char* GreyProfilePath = "/usr/share/color/icc/Gray.icc";

// The profile's bytes, or empty when the file is missing (the caller skips).
std::vector<uint8_t> ReadProfileOrSkip(const char* path);

// An APP2 "ICC_PROFILE" segment of a JPEG stream: where its marker starts, and its length with
// the marker.
struct IccSegment {
    size_t At = 0;
    size_t Size = 0;
};
std::vector<IccSegment> IccSegments(const std::vector<uint8_t>& jpeg);
// The stream with segment a moved to b's place and b to a's (a before b).
std::vector<uint8_t> WithSegmentsSwapped(const std::vector<uint8_t>& jpeg, IccSegment a, IccSegment b);
std::vector<uint8_t> WithoutSegment(const std::vector<uint8_t>& jpeg, IccSegment segment);
// The stream with all ICC segments removed.
std::vector<uint8_t> WithoutIccSegments(const std::vector<uint8_t>& jpeg);

// The PNG with an iCCP chunk holding profile after its IHDR; cutTo keeps only that many bytes
// of the compressed stream (the chunk's CRC made right for what is kept).
std::vector<uint8_t> PngWithIccp(const std::vector<uint8_t>& png, const std::vector<uint8_t>& profile,
                                 size_t cutTo = 0);

struct DamagedProfile {
    std::string Name;
    std::vector<uint8_t> Bytes;
};
// A good RGB profile damaged: a header of noise, cut short, tags pointing outside it, and
// classes that cannot take a picture's pixels (device link, abstract).
std::vector<DamagedProfile> DamagedProfiles(const std::vector<uint8_t>& rgbProfile);

}  // namespace velquo::test
