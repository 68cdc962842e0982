#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "imaging/formats/ImageDecoder.h"
#include "imaging/io/Status.h"
#include "support/TestSupport.h"

namespace velquo {
namespace {

namespace fs = std::filesystem;

Raster DecodeOverWhite(const fs::path& path) {
    Raster raster = LoadImageFile(path);
    ComposeOverWhite(raster);
    return raster;
}

// Largest difference of any channel between two rasters of the same size.
int LargestDifference(const Raster& a, const Raster& b) {
    int largest = 0;
    for (size_t i = 0; i < a.Pixels.size(); ++i)
        for (int shift : {16, 8, 0})
            largest = std::max(largest, std::abs(static_cast<int>((a.Pixels[i] >> shift) & 0xFF) -
                                                 static_cast<int>((b.Pixels[i] >> shift) & 0xFF)));
    return largest;
}

std::vector<fs::path> FixturesStartingWith(const fs::path& folder, const std::string& prefix) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// The picture as Pillow decodes it, over white.
Raster TrustedDecode(const fs::path& file) {
    const fs::path oracle = fs::path(VELQUO_SOURCE_DIR) / "tests/support/pillow_over_white.py";
    const auto result = test::RunProgram({test::PythonWithPillow(), oracle.string(), file.string()});
    EXPECT_EQ(result.ExitCode, 0) << result.Errors;
    if (result.ExitCode != 0) return Raster();
    return test::FromPnm(std::vector<uint8_t>(result.Output.begin(), result.Output.end()));
}

#define REQUIRE_PILLOW() \
    if (test::PythonWithPillow().empty()) GTEST_SKIP() << "Python with Pillow is not installed"

TEST(DecodeImage, GoodPngAndBmpMatchATrustedReader) {
    VELQUO_REQUIRE_SHARED_FIXTURES(fixtures);
    REQUIRE_PILLOW();
    std::vector<fs::path> files = FixturesStartingWith(fixtures / "png", "b");
    for (const fs::path& file : FixturesStartingWith(fixtures / "png", "t")) files.push_back(file);
    files.push_back(fixtures / "png/s01i3p01.png");
    files.push_back(fixtures / "png/exif2c08.png");
    for (const fs::path& file : FixturesStartingWith(fixtures / "bmp", "g_")) files.push_back(file);
    ASSERT_GT(files.size(), 30u);

    // Where Pillow itself falls short, the same picture in a plainer encoding stands in: Pillow
    // misreads 4-bit run lengths and cannot open 32-bit bitfields. 16-bit BMP channels of 5 or 6
    // bits are widened by shifting there and by scaling here, a difference of up to 7 levels.
    // Elsewhere 16-bit samples may round to 8 bits either way.
    const std::map<std::string, std::string> standIns = {{"g_pal4rle.bmp", "g_pal4.bmp"},
                                                         {"g_rgb32bf.bmp", "g_rgb32.bmp"}};
    const std::map<std::string, int> tolerances = {{"g_rgb16.bmp", 7}, {"g_rgb16-565.bmp", 7}};
    for (const fs::path& file : files) {
        const std::string name = file.filename().string();
        SCOPED_TRACE(name);
        const fs::path reference = standIns.count(name) ? file.parent_path() / standIns.at(name) : file;
        const Raster trusted = TrustedDecode(reference);
        const Raster ours = DecodeOverWhite(file);
        ASSERT_EQ(ours.Width, trusted.Width);
        ASSERT_EQ(ours.Height, trusted.Height);
        EXPECT_LE(LargestDifference(ours, trusted), tolerances.count(name) ? tolerances.at(name) : 1);
    }
}

TEST(DecodeImage, JpegPixelsAreWhatDjpegGives) {
    VELQUO_REQUIRE_SHARED_FIXTURES(fixtures);
    VELQUO_REQUIRE_PROGRAM("djpeg");
    // Colour, 4:2:2, 4:2:0, progressive, grey.
    for (const char* name : {"ianare_Canon_DIGITAL_IXUS_400.jpg", "ianare_Fujifilm_FinePix6900ZOOM.jpg",
                             "ianare_xmp_no_exif.jpg", "ianare_tests_32-lens_data.jpeg",
                             "jpegsuite_baseline_32x32x8_grayscale.jpg", "exiv2_exiv2-bug1231b.jpg"}) {
        SCOPED_TRACE(name);
        const fs::path file = fixtures / "exif" / name;
        const auto expected = test::RunProgram({"djpeg", "-pnm"}, test::ReadBytes(file));
        ASSERT_EQ(expected.ExitCode, 0) << expected.Errors;
        const Raster reference =
            test::FromPnm(std::vector<uint8_t>(expected.Output.begin(), expected.Output.end()));
        const Raster ours = LoadImageFile(file);
        ASSERT_EQ(ours.Width, reference.Width);
        ASSERT_EQ(ours.Height, reference.Height);
        EXPECT_EQ(ours.Pixels, reference.Pixels);
    }
}

TEST(DecodeImage, CmykJpegsComeOutAsViewersShowThem) {
    VELQUO_REQUIRE_SHARED_FIXTURES(fixtures);
    REQUIRE_PILLOW();
    // Adobe CMYK (transform 0) and YCCK (transform 2), both stored inverted. Pillow turns CMYK
    // into RGB by subtraction where we multiply, so only the mean difference is held to a bound:
    // a wrong inversion would put it near 255.
    for (const char* name : {"jpegsuite_baseline_32x32x8_cmyk.jpg", "mde_Multiple_ICC_segments.jpg"}) {
        SCOPED_TRACE(name);
        const Raster ours = LoadImageFile(fixtures / "exif" / name);
        const Raster trusted = TrustedDecode(fixtures / "exif" / name);
        ASSERT_EQ(ours.Width, trusted.Width);
        ASSERT_EQ(ours.Height, trusted.Height);
        uint64_t difference = 0;
        for (size_t i = 0; i < ours.Pixels.size(); ++i) {
            ASSERT_EQ(AlphaOf(ours.Pixels[i]), 255u);
            for (int shift : {16, 8, 0})
                difference += std::abs(static_cast<int>((ours.Pixels[i] >> shift) & 0xFF) -
                                       static_cast<int>((trusted.Pixels[i] >> shift) & 0xFF));
        }
        EXPECT_LT(difference / (ours.Pixels.size() * 3), 8u);
    }
}

TEST(DecodeImage, FormatIsToldByContentNotName) {
    VELQUO_REQUIRE_SHARED_FIXTURES(fixtures);
    test::TempDir dir;
    fs::copy_file(fixtures / "png/basn2c08.png", dir / "really-a-png.jpg");
    fs::copy_file(fixtures / "exif/ianare_Nikon_D70.jpg", dir / "really-a-jpeg.bmp");
    EXPECT_EQ(LoadImageFile(dir / "really-a-png.jpg").Width, 32);
    EXPECT_EQ(LoadImageFile(dir / "really-a-jpeg.bmp").Width, 100);
}

// The format by the first bytes alone, whatever follows, and Unknown for anything shorter than a
// whole signature.
TEST(SniffImageFormat, NamesTheFormatByItsFirstBytes) {
    const struct {
        std::vector<uint8_t> bytes;
        ImageFormat format;
    } cases[] = {
        {{0xFF, 0xD8, 0xFF}, ImageFormat::Jpeg},
        {{0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10}, ImageFormat::Jpeg},
        {{0xFF, 0xD8}, ImageFormat::Unknown},
        {{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13}, ImageFormat::Png},
        {{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A}, ImageFormat::Unknown},
        {{0x89, 'P', 'N', 'G', '\n', '\n', 0x1A, '\n'}, ImageFormat::Unknown},
        {{'B', 'M'}, ImageFormat::Bmp},
        {{'B', 'M', 0x36, 0, 0, 0}, ImageFormat::Bmp},
        {{'M', 'B'}, ImageFormat::Unknown},
        {{}, ImageFormat::Unknown},
        {{'R', 'I', 'F', 'F', 1, 2, 3, 4, 'W', 'E', 'B', 'P'}, ImageFormat::WebP},
        {{'R', 'I', 'F', 'F', 1, 2, 3, 4, 'A', 'V', 'I', ' '}, ImageFormat::Unknown},
        {{'I', 'I', '*', 0}, ImageFormat::Tiff},
        {{'M', 'M', 0, '+'}, ImageFormat::Tiff},
        {{'M', 'M', 0, '-'}, ImageFormat::Unknown},
        {{0, 0, 0, 24, 'f', 't', 'y', 'p', 'm', 'p', '4', '2',
          0, 0, 0, 0,  'i', 's', 'o', 'm', 'a', 'v', 'i', 'f'},
         ImageFormat::Heif},
        {{0, 0, 0, 16, 'f', 't', 'y', 'p', 'm', 'p', '4', '2', 0, 0, 0, 0, 'i', 's', 'o', 'm'},
         ImageFormat::Unknown},
        {std::vector<uint8_t>(FormatSniffBytes, 0), ImageFormat::Unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(SniffImageFormat(c.bytes), c.format);
    }
}

Status StatusOfLoading(const fs::path& path) {
    try {
        LoadImageFile(path);
    } catch (const ImagingError& error) {
        return error.status();
    }
    return Status::Ok;
}

TEST(DecodeImage, BrokenFilesFailCleanly) {
    VELQUO_REQUIRE_SHARED_FIXTURES(fixtures);
    // Damaged headers give no picture.
    std::vector<fs::path> broken = FixturesStartingWith(fixtures / "png", "x");
    for (const char* name : {"b_badbitcount.bmp", "b_badwidth.bmp", "b_reallybig.bmp"})
        broken.push_back(fixtures / "bmp" / name);
    for (const fs::path& file : broken) {
        SCOPED_TRACE(file.filename().string());
        EXPECT_NE(StatusOfLoading(file), Status::Ok);
    }
    // A size no real photograph has fails before anything is allocated for it.
    EXPECT_EQ(StatusOfLoading(fixtures / "bmp/b_reallybig.bmp"), Status::OutOfMemory);
    // Damaged pixel data (bad run lengths, palette indexes beyond the palette, a cut-off file)
    // still shows what can be shown, as a viewer would; it must just come out at its size.
    for (const char* name : {"b_badrle.bmp", "b_pal8badindex.bmp", "b_shortfile.bmp"}) {
        SCOPED_TRACE(name);
        const Raster raster = LoadImageFile(fixtures / "bmp" / name);
        EXPECT_EQ(raster.Width, 127);
        EXPECT_EQ(raster.Height, 64);
    }
}

TEST(DecodeImage, QuestionableBmpsNeverCrash) {
    VELQUO_REQUIRE_SHARED_FIXTURES(fixtures);
    for (const fs::path& file : FixturesStartingWith(fixtures / "bmp", "q_")) {
        SCOPED_TRACE(file.filename().string());
        StatusOfLoading(file);  // a picture or a clean failure, either will do
    }
}

TEST(DecodeImage, NamesTheFailure) {
    test::TempDir dir;
    EXPECT_EQ(StatusOfLoading(dir / "missing.jpg"), Status::FileNotFound);
    test::WriteBytes(dir / "text.jpg", {'h', 'e', 'l', 'l', 'o'});
    EXPECT_EQ(StatusOfLoading(dir / "text.jpg"), Status::UnknownImageFormat);
    test::WriteBytes(dir / "empty.png", {});
    EXPECT_EQ(StatusOfLoading(dir / "empty.png"), Status::UnknownImageFormat);
    test::WriteBytes(dir / "header-only.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 0x00});
    EXPECT_EQ(StatusOfLoading(dir / "header-only.jpg"), Status::GenericError);
    try {
        LoadImageFile(dir / "missing.jpg");
    } catch (const ImagingError& error) {
        EXPECT_STREQ(error.what(), "Gdiplus Error: FileNotFound");
    }
}

}  // namespace
}  // namespace velquo
