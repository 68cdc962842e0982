// velquo compress --width, --height, --fit, --fill and --no-enlarge against the field's tools: the
// pixel sizes are vipsthumbnail's (--size, ">" for no enlarging; --smartcrop centre for a box to
// fill), and a filled box holds ImageMagick's "-resize WxH^ -gravity center -extent WxH" within
// JPEG's loss. One size option a run.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "compress/Sizing.h"
#include "exif/ExifBuilder.h"
#include "imaging/formats/ImageDecoder.h"
#include "imaging/formats/JpegWriter.h"
#include "support/CliSupport.h"
#include "support/PictureFiles.h"

namespace velquo {
namespace {

namespace fs = std::filesystem;

// A smooth picture whose every part differs from its neighbours': a crop in the wrong place shows.
Raster Landscape(int width, int height) {
    Raster raster(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            raster.At(x, y) =
                MakeArgb(255, x * 255 / width, y * 255 / height,
                         static_cast<uint32_t>(128 + 100 * std::sin(x / 37.0) * std::cos(y / 53.0)));
    return raster;
}

struct Source {
    std::string Name;
    bool QuarterTurned = false;  // its EXIF shows it turned: it is shown with its sides swapped
};

// The sources of the size tables: a photo, a portrait, a panorama, a small odd one, and a phone's
// portrait photo stored on its side with EXIF orientation 6.
std::vector<Source> MakeSources(const fs::path& folder) {
    test::SavePng(Landscape(1600, 1200), folder / "photo.png");
    test::SavePng(Landscape(1200, 1600), folder / "portrait.png");
    test::SavePng(Landscape(2000, 500), folder / "panorama.png");
    test::SavePng(Landscape(333, 251), folder / "small.png");
    const Raster stored = Landscape(1600, 1200);
    test::WriteBytes(folder / "phone.jpg",
                     test::WithExifOrientation(EncodeJpeg(stored, {95, false}), 6, 1600, 1200));
    return {{"photo.png"}, {"portrait.png"}, {"panorama.png"}, {"small.png"}, {"phone.jpg", true}};
}

struct Size {
    int Width = 0, Height = 0;
    bool operator==(const Size&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Size& size) {
    return out << size.Width << "x" << size.Height;
}

Size SizeOf(const fs::path& picture, bool quarterTurned = false) {
    const Raster raster = LoadImageFile(picture);
    return quarterTurned ? Size{raster.Height, raster.Width} : Size{raster.Width, raster.Height};
}

// velquo's output for one source, as shown.
Size VelquoSize(const fs::path& folder, const Source& source, const std::vector<std::string>& options) {
    const fs::path out = folder / "velquo";
    fs::remove_all(out);
    std::vector<std::string> args = {"compress", "--quality", "95", "--no-report", "--out", out.string()};
    args.insert(args.begin() + 1, options.begin(), options.end());
    args.push_back((folder / source.Name).string());
    const auto run = test::RunVelquo(args);
    EXPECT_EQ(run.ExitCode, 0) << run.Errors;
    return SizeOf(test::OnlyPicture(out), source.QuarterTurned);
}

// vipsthumbnail's output for one source (it turns pictures upright as it reads them).
Size VipsSize(const fs::path& folder, const Source& source, const std::vector<std::string>& options) {
    const fs::path out = folder / "vips.png";
    std::vector<std::string> args = {"vipsthumbnail", (folder / source.Name).string()};
    args.insert(args.end(), options.begin(), options.end());
    args.insert(args.end(), {"-o", out.string()});
    const auto run = test::RunProgram(args);
    EXPECT_EQ(run.ExitCode, 0) << run.Errors;
    return SizeOf(out);
}

TEST(VelquoSizes, AreVipsthumbnailsSizes) {
    VELQUO_REQUIRE_PROGRAM("vipsthumbnail");
    test::TempDir dir;
    const std::vector<Source> sources = MakeSources(dir.Path());
    struct Case {
        const char* Asked;
        std::vector<std::string> Velquo, Vips;
    };
    const Case cases[] = {
        {"fit my photos into 1920x1080", {"--fit", "1920x1080"}, {"--size", "1920x1080"}},
        {"fit them into 800x800 for a forum", {"--fit", "800x800"}, {"--size", "800x800"}},
        {"make them 1024 pixels wide", {"--width", "1024"}, {"--size", "1024x"}},
        {"make them 600 pixels high", {"--height", "600"}, {"--size", "x600"}},
        {"shrink big ones into 1000x1000, leave small ones",
         {"--fit", "1000x1000", "--no-enlarge"},
         {"--size", "1000x1000>"}},
        {"500 wide, never enlarged", {"--width", "500", "--no-enlarge"}, {"--size", "500x>"}},
        {"at most 2000 high, never enlarged", {"--height", "2000", "--no-enlarge"}, {"--size", "x2000>"}},
        {"exactly 800x800 for the shop",
         {"--fill", "800x800"},
         {"--smartcrop", "centre", "--size", "800x800"}},
        {"a 1200x628 card, small ones not enlarged",
         {"--fill", "1200x628", "--no-enlarge"},
         {"--smartcrop", "centre", "--size", "1200x628>"}},
    };
    for (const Case& c : cases)
        for (const Source& source : sources)
            EXPECT_EQ(VelquoSize(dir.Path(), source, c.Velquo), VipsSize(dir.Path(), source, c.Vips))
                << c.Asked << ": " << source.Name;
}

TEST(VelquoFill, HoldsImageMagicksCutWithinJpegsLoss) {
    VELQUO_REQUIRE_PROGRAM("convert");
    test::TempDir dir;
    const std::vector<Source> sources = MakeSources(dir.Path());
    for (const char* box : {"800x800", "1200x628", "300x700", "2400x2400"}) {
        for (const Source& source : sources) {
            if (source.QuarterTurned) continue;  // ImageMagick does not turn by the EXIF unless told
            SCOPED_TRACE(std::string("--fill ") + box + ": " + source.Name);
            const fs::path out = dir / "velquo";
            fs::remove_all(out);
            const auto run = test::RunVelquo({"compress", "--fill", box, "--quality", "95", "--no-report",
                                              "--out", out.string(), (dir / source.Name).string()});
            ASSERT_EQ(run.ExitCode, 0) << run.Errors;
            const Raster ours = LoadImageFile(test::OnlyPicture(out));

            const std::string geometry(box);
            const auto magick =
                test::RunProgram({"convert", (dir / source.Name).string(), "-resize", geometry + "^",
                                  "-gravity", "center", "-extent", geometry, "ppm:-"});
            ASSERT_EQ(magick.ExitCode, 0) << magick.Errors;
            const Raster theirs =
                test::FromPnm(std::vector<uint8_t>(magick.Output.begin(), magick.Output.end()));
            ASSERT_EQ(ours.Width, theirs.Width);
            ASSERT_EQ(ours.Height, theirs.Height);
            EXPECT_LT(test::MeanChannelDifference(ours, theirs), 2.5);
        }
    }
}

// A picture already within the size is re-encoded at its own size: the very bytes --percent 100
// writes.
TEST(VelquoSizes, NoEnlargeKeepsTheSizeButStillReencodes) {
    test::TempDir dir;
    test::WriteTestJpeg(dir / "small.jpg", 333, 251);
    const auto output = [&](const std::string& name, std::vector<std::string> options) {
        const fs::path out = dir / name;
        std::vector<std::string> args = {"compress",
                                         "--quality",
                                         "60",
                                         "--no-report",
                                         "--out",
                                         out.string(),
                                         (dir / "small.jpg").string()};
        args.insert(args.begin() + 1, options.begin(), options.end());
        const auto run = test::RunVelquo(args);
        EXPECT_EQ(run.ExitCode, 0) << run.Errors;
        return test::ReadBytes(test::OnlyPicture(out));
    };
    const std::vector<uint8_t> ownSize = output("own", {"--percent", "100"});
    ASSERT_NE(ownSize, test::ReadBytes(dir / "small.jpg"));
    struct Case {
        const char* Asked;
        std::vector<std::string> Options;
    };
    const Case cases[] = {
        {"shrink big ones into 1000x1000, leave small ones", {"--fit", "1000x1000", "--no-enlarge"}},
        {"1024 wide, never enlarged", {"--width", "1024", "--no-enlarge"}},
        {"at most 600 high", {"--height", "600", "--no-enlarge"}},
        {"an 800x800 square, small ones not enlarged", {"--fill", "800x800", "--no-enlarge"}},
        {"200 % but never enlarged", {"--percent", "200", "--no-enlarge"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(output("out" + std::to_string(&c - cases), c.Options), ownSize) << c.Asked;
}

TEST(VelquoSizes, OneSizeOptionARun) {
    test::TempDir dir;
    test::WriteTestJpeg(dir / "a.jpg", 40, 30);
    const std::string a = (dir / "a.jpg").string(), out = (dir / "out").string();
    struct Case {
        std::vector<std::string> Options;
        std::string Said;
    };
    const std::vector<Case> cases = {
        {{"--percent", "50", "--fit", "800x800"}, "give one size option, not both --percent and --fit"},
        {{"--width", "800", "--height", "600"}, "give one size option, not both --width and --height"},
        {{"--fill", "800x800", "--pixels", "1024"}, "give one size option, not both --pixels and --fill"},
        {{"--fit", "800"}, "--fit needs a box such as 1920x1080"},
        {{"--fill", "0x800"}, "--fill needs a box such as 1920x1080"},
        {{"--fit", "800x-1"}, "--fit needs a box"},
        {{"--fit", "65501x10"}, "each side 1 to 65500 pixels"},
        {{"--width", "0"}, "--width needs a whole number from 1 to 65500"},
        {{"--height", "tall"}, "--height needs a whole number from 1 to 65500"},
        {{"--strip", "exif"}, "--strip takes gps or all"},
        {{"--to", "gif"}, "--to takes jpg, webp or png"},
        {{"--to", "webp", "--progressive"}, "--progressive codes JPEG output"},
        {{"--to", "webp", "--optimize"}, "--optimize codes JPEG output"},
        {{"--no-enlarge=yes"}, "--no-enlarge takes no value"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"compress", "--out", out, a};
        args.insert(args.begin() + 1, c.Options.begin(), c.Options.end());
        const auto run = test::RunVelquo(args);
        EXPECT_EQ(run.ExitCode, 2) << c.Said << ": " << run.Errors;
        EXPECT_NE(run.Errors.find(c.Said), std::string::npos) << run.Errors;
        EXPECT_FALSE(fs::exists(dir / "out")) << c.Said;
    }
}

// The help states the limit the options check, so the two cannot drift apart.
TEST(VelquoScaleUsage, TheHelpStatesTheLimitTheOptionsCheck) {
    const auto help = test::RunVelquo({"compress", "--help"});
    ASSERT_EQ(help.ExitCode, 0);
    for (const std::string option : {"--width N", "--height N"}) {
        const size_t at = help.Output.find("\n  " + option + "  ");
        ASSERT_NE(at, std::string::npos) << option;
        const std::string line = help.Output.substr(at + 1, help.Output.find('\n', at + 1) - at - 1);
        EXPECT_NE(line.find("1 to " + std::to_string(MaxBoxSide)), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace velquo
