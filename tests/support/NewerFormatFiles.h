#pragma once
// Files in the newer formats made the way cameras, phones and the web make them, by the formats'
// own tools (heif-enc, cwebp) and Pillow (tests/support/format_oracle.py), for the tests and the
// fuzz seeds. Each maker returns false, having made nothing, when a tool it needs is missing.

#include <filesystem>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace velquo::test {

// The upright picture every file shows: 64 x 96, a red block at the top left, a blue one at the top
// right, smooth ramps between.
inline constexpr int ShownWidth = 64;
inline constexpr int ShownHeight = 96;

// `format_oracle.py args...` run by a Python with Pillow and numpy; its standard output without
// the line end. Fails the test when it fails.
std::string AskFormatOracle(std::vector<std::string> args);

// Whether the oracle can run (a Python with Pillow and numpy).
bool HaveFormatOracle();

// A camera's JPEG in folder/name: the picture stored turned for EXIF orientation (96 x 64 for 6),
// its EXIF saying so, with the camera's Make "VelquoCam", Model "Test 1", DateTimeOriginal and
// its pixel size; with the profile file icc embedded when not empty.
bool MakeCameraJpeg(const std::filesystem::path& path, int orientation, const std::string& icc = {});

// heif-enc's HEIC (or AVIF when path ends with .avif) of a camera JPEG: the stored rows and the
// EXIF as they are, no rotation box. bitDepth 10 or 12 goes through a 16-bit PNG and carries no EXIF.
bool MakeHeif(const std::filesystem::path& path, const std::filesystem::path& cameraJpeg, int bitDepth = 8);

// A HEIC as phones write it: the heif-enc file of a camera JPEG of orientation 6, with an 'irot'
// box of three anticlockwise quarter turns added, so that the container itself shows it upright
// (and its EXIF still says 6).
bool MakeTurnedHeic(const std::filesystem::path& path, const std::filesystem::path& work);

// A HEIC or AVIF (by path's extension) whose primary image carries the 'irot', 'imir' and 'clap'
// properties boxes names (irot=QUARTERS, imir=AXIS, clap=W,H,X,Y; format_oracle.py), in that order,
// over stored rows that they turn upright. 8-bit files are made from a camera JPEG of EXIF
// orientation 6 and carry its EXIF; 10- and 12-bit ones none. Beside path, heif-enc's file without
// the boxes is kept as "<stem>-plain<ext>". With transformsFirst the boxes are listed before the
// primary image's own properties ('ispe' and the codec's), and its 'colr' is no longer associated,
// as some encoders write them.
bool MakeTransformedHeif(const std::filesystem::path& path, const std::filesystem::path& work,
                         const std::vector<std::string>& boxes, int bitDepth = 8, bool transformsFirst = false);

// A HEIC of the colour chart nclx_oracle.py makes (KIND "wide", "pq" or "hlg"; 10-bit for the HDR
// ones) whose colour is stated as 'nclx' with the given H.273 primaries and transfer. heif-enc 1.15
// writes no such box for HEIC and converts with matrix 6 whatever it is told, so the box is set
// here with matrix 6.
bool MakeNclxHeic(const std::filesystem::path& path, const std::filesystem::path& work,
                  const std::string& chart, int primaries, int transfer);

// `nclx_oracle.py args...`, as AskFormatOracle.
std::string AskNclxOracle(std::vector<std::string> args);

// cwebp's WebP of a camera JPEG, its EXIF and ICC profile carried (-metadata all).
bool MakeWebp(const std::filesystem::path& path, const std::filesystem::path& cameraJpeg);

// A deflate TIFF of the picture stored for orientation, its Orientation tag saying so, with the
// profile file icc when not empty.
bool MakeTiff(const std::filesystem::path& path, const std::filesystem::path& work, int orientation,
              const std::string& icc = {});

// A TIFF as a camera or a scanner writes one (kind "camera" or "scanner"): MakeTiff's of
// orientation 6, with exiftool writing the descriptive tags of IFD0, an Exif directory (and for
// the camera a GPS one), IPTC keywords and an XMP title.
bool MakeTiffWithExif(const std::filesystem::path& path, const std::filesystem::path& work,
                      const std::string& kind);

}  // namespace velquo::test
