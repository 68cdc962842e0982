// velquo compress with none of the further sizes and outputs (--width, --fit, --to, --strip, ...)
// writes the very bytes it wrote before they existed: each output's size and CRC-32, recorded from
// the build before them, for a camera JPEG with its metadata, a small JPEG with a comment and a
// half-transparent PNG, scaled down, up and to a budget. Windows' build writes the same bytes
// (scripts/windows-compare.sh), so these hold there too.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <map>

#include "files/Paths.h"
#include "support/CliSupport.h"
#include "support/PictureFiles.h"

namespace velquo {
namespace {

namespace fs = std::filesystem;

struct Digest {
    size_t Bytes = 0;
    uint32_t Crc = 0;
    bool operator==(const Digest&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Digest& digest) {
    return out << digest.Bytes << " bytes, CRC-32 0x" << std::hex << std::uppercase << digest.Crc << std::dec;
}

Digest DigestOf(const fs::path& file) {
    const std::vector<uint8_t> bytes = test::ReadBytes(file);
    return {bytes.size(), static_cast<uint32_t>(crc32(0, bytes.data(), static_cast<uInt>(bytes.size())))};
}

// Colour and transparency changing across the picture, composed over white on the way.
Raster HalfTransparentDrawing() {
    constexpr int Width = 150, Height = 100;
    Raster raster(Width, Height);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            raster.At(x, y) = MakeArgb(128 + (x + y) % 128, x * 255 / Width, y * 255 / Height, (x * y) % 256);
    return raster;
}

TEST(VelquoPlainRun, WritesTheBytesItWroteBeforeTheFurtherOptions) {
    test::TempDir dir;
    const fs::path in = dir / "in";
    fs::create_directories(in);
    for (const char* name : {"mde_issue_121.jpg", "jpegsuite_baseline_32x32x8_comments.jpg"})
        fs::copy_file(test::ProjectData(std::string("exif/") + name), in / name);
    test::SavePng(HalfTransparentDrawing(), in / "drawing.png");

    struct Case {
        const char* Asked;
        std::vector<std::string> Options;
        std::map<std::string, Digest> Outputs;  // by source; a source missing here failed
    };
    const std::vector<Case> cases = {
        {"halve my pictures (the defaults)",
         {},
         {{"mde_issue_121", {17303, 0x4DA5DFFF}},
          {"jpegsuite_baseline_32x32x8_comments", {826, 0x9CEB5A69}},
          {"drawing", {1751, 0x6A4FFE2E}}}},
        {"200 pixels on the longer side at quality 75",
         {"--pixels", "200", "--quality", "75"},
         {{"mde_issue_121", {20078, 0x4FDB4E0B}},
          {"jpegsuite_baseline_32x32x8_comments", {7741, 0x5F754F59}},
          {"drawing", {4992, 0x666A5F25}}}},
        {"three times larger at quality 60",
         {"--percent", "300", "--quality", "60"},
         {{"mde_issue_121", {30410, 0xE725E003}},
          {"jpegsuite_baseline_32x32x8_comments", {2786, 0xA8C975F9}},
          {"drawing", {16984, 0x41B4660E}}}},
        // The camera JPEG's metadata alone is larger than the budget: it fails, as before.
        {"80 % and at most 6 KB",
         {"--percent", "80", "--max-size", "6K"},
         {{"jpegsuite_baseline_32x32x8_comments", {1166, 0xA1FE93DD}}, {"drawing", {3245, 0xCA4F1F4B}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Asked);
        const fs::path out = dir / ("out" + std::to_string(&c - cases.data()));
        std::vector<std::string> args = {"compress", "--formats",  "jpg,png",  "--no-report",
                                         "--out",    out.string(), in.string()};
        args.insert(args.begin() + 1, c.Options.begin(), c.Options.end());
        test::RunVelquo(args);
        std::map<std::string, Digest> outputs;
        for (const auto& entry : fs::directory_iterator(out)) {
            const std::string name = Utf8FromPath(entry.path().filename());
            outputs[name.substr(0, name.find("_Velquo压缩"))] = DigestOf(entry.path());
        }
        EXPECT_EQ(outputs, c.Outputs);
    }
}

}  // namespace
}  // namespace velquo
