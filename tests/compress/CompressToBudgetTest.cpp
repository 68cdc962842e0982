// The size budget on real pictures: every output fits on disk, metadata and profile counted; the
// quality chosen is the highest that fits, the next one up would not; a budget below every
// quality gives the largest smaller step that fits; one below the headers fails the picture.
// The oracle is the plain path (CompressImage, then CopyExif), which streams its rows into the
// encoder instead of holding them: at the quality chosen its file is the budget's byte for byte.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "compress/BytesCurve.h"
#include "compress/CompressImage.h"
#include "compress/CompressToBudget.h"
#include "compress/FitSize.h"
#include "compress/ScalePipeline.h"
#include "exif/CarriedMetadata.h"
#include "exif/CopyExif.h"
#include "exif/ExifBuilder.h"
#include "exif/JpegImage.h"
#include "files/FileIo.h"
#include "imaging/io/ByteSource.h"
#include "imaging/formats/JpegWriter.h"
#include "imaging/geometry/Stretch.h"
#include "support/IccTestSupport.h"
#include "support/PictureFiles.h"
#include "support/TestSupport.h"

namespace velquo {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

constexpr int Quality = 90;
constexpr Sizing Pixels = Sizing::LongerSide;
constexpr int LongerSide = 320;

// jpeg with sections put in right after its SOI.
Bytes WithSections(const Bytes& jpeg, const std::vector<test::JpegSection>& sections) {
    Bytes file(jpeg.begin(), jpeg.begin() + 2);
    for (const test::JpegSection& section : sections) {
        file.push_back(0xFF);
        file.push_back(section.Marker);
        const Bytes data = test::SectionData(section.Payload);
        file.insert(file.end(), data.begin(), data.end());
    }
    file.insert(file.end(), jpeg.begin() + 2, jpeg.end());
    return file;
}

// A camera's EXIF block with its pixel size, which CopyExif rewrites.
test::JpegSection ExifSection(uint32_t width, uint32_t height) {
    using namespace test;
    TiffBlock tiff(true, 8);
    tiff.Directory(8, {{TagMake, TypeAscii, 4, 0x41424300}, {TagExifOffset, TypeLong, 1, 40}});
    tiff.Directory(40,
                   {{TagExifImageWidth, TypeShort, 1, width}, {TagExifImageLength, TypeShort, 1, height}});
    return {0xE1, ExifPayload(tiff.Bytes())};
}

Bytes Png(const Raster& picture) {
    return test::EncodePng(picture);
}

struct Source {
    std::string Name;
    fs::path Path;
};

// Pictures the tests make: a JPEG with EXIF, IPTC and a comment of some kilobytes (metadata a
// budget must count), the same tagged with an RGB profile (carried, so counted as well), and a
// PNG (nothing carried).
std::vector<Source> MadeSources(const test::TempDir& dir) {
    const Raster picture = test::TestPattern(640, 480, 7);
    const std::vector<test::JpegSection> metadata = {ExifSection(640, 480),
                                                     test::TextSection(0xED, "Photoshop 3.0"),
                                                     test::TextSection(0xFE, std::string(6000, 'c'))};
    std::vector<Source> sources{{"JpegWithMetadata", dir / "camera.jpg"}};
    WriteFileAtomically(sources.back().Path, WithSections(EncodeJpeg(picture, {95, false}), metadata));
    const Bytes profile = test::ReadProfileOrSkip(test::AdobeRgbProfilePath);
    if (!profile.empty()) {
        sources.push_back({"JpegWithProfile", dir / "tagged.jpg"});
        WriteFileAtomically(sources.back().Path,
                            WithSections(EncodeJpeg(picture, {95, false}, profile), metadata));
    }
    sources.push_back({"Png", dir / "drawing.png"});
    WriteFileAtomically(sources.back().Path, Png(test::TestPattern(500, 375, 3)));
    return sources;
}

// The file a run without a budget writes at quality: CompressImage, then CopyExif.
Bytes PlainOutput(const Source& source, int quality, const fs::path& folder) {
    const std::string output = (folder / ("plain-" + std::to_string(quality) + ".jpg")).string();
    CompressImage(source.Path.string(), output, quality, Pixels, LongerSide);
    CopyExif(source.Path.string(), output);
    return test::ReadBytes(output);
}

struct BudgetResult {
    BudgetChoice Choice;
    Bytes Written;
};

BudgetResult BudgetRun(const Source& source, uint64_t budget, const fs::path& folder,
                       int minQuality = DefaultMinQuality, int quality = Quality) {
    const fs::path output = folder / "budget.jpg";
    BudgetResult run;
    run.Choice = CompressImageToBudget(source.Path.string(), output.string(), quality, Pixels, LongerSide,
                                       SizeBudget{budget, minQuality});
    run.Written = test::ReadBytes(output);
    return run;
}

class CompressToBudget : public ::testing::Test {
protected:
    test::TempDir dir_;
    std::vector<Source> sources_ = MadeSources(dir_);
};

TEST_F(CompressToBudget, EveryOutputFitsAndOneQualityStepUpWouldNot) {
    for (const Source& source : sources_) {
        SCOPED_TRACE(source.Name);
        const uint64_t atCeiling = PlainOutput(source, Quality, dir_.Path()).size();
        const uint64_t atFloor = PlainOutput(source, DefaultMinQuality, dir_.Path()).size();
        const uint64_t at67 = PlainOutput(source, 67, dir_.Path()).size();
        ASSERT_LT(atFloor, at67);
        ASSERT_LT(at67, atCeiling);
        const std::vector<uint64_t> budgets = {atCeiling + 5000,
                                               atCeiling,
                                               atCeiling - 1,
                                               atFloor + (atCeiling - atFloor) * 3 / 4,
                                               atFloor + (atCeiling - atFloor) / 3,
                                               at67,
                                               atFloor + 200,
                                               atFloor};
        for (const uint64_t budget : budgets) {
            SCOPED_TRACE(budget);
            const BudgetResult run = BudgetRun(source, budget, dir_.Path());
            EXPECT_LE(run.Written.size(), budget);
            EXPECT_EQ(run.Written.size(), run.Choice.Bytes);
            EXPECT_FALSE(run.Choice.MadeSmaller);
            EXPECT_GE(run.Choice.Quality, DefaultMinQuality);
            EXPECT_LE(run.Choice.Quality, Quality);
            // The plain run's file at the quality chosen, and a step up is too large.
            EXPECT_EQ(run.Written, PlainOutput(source, run.Choice.Quality, dir_.Path()));
            if (run.Choice.Quality < Quality) {
                EXPECT_GT(PlainOutput(source, run.Choice.Quality + 1, dir_.Path()).size(), budget);
            }
            if (budget >= atCeiling) {
                EXPECT_EQ(run.Choice.Quality, Quality);
            }
            // A budget of exactly a quality's bytes, metadata and profile counted, gives that quality.
            if (budget == at67) {
                EXPECT_EQ(run.Choice.Quality, 67);
            }
            if (budget == atFloor) {
                EXPECT_EQ(run.Choice.Quality, DefaultMinQuality);
            }
            // A good first guess: the requested quality, then a few more.
            EXPECT_LE(run.Choice.Encodings, budget >= atCeiling ? 1 : 6);
        }
    }
}

// The steps of the ladder the picture goes down, at their pixel sizes.
std::vector<std::pair<int, int>> StepSizes(int width, int height) {
    std::vector<std::pair<int, int>> sizes;
    for (const int32_t side : SmallerSteps(std::max(width, height))) {
        int32_t w = width, h = height;
        FitSize(Sizing::LongerSide, side, w, h);
        sizes.emplace_back(std::max(w, 1), std::max(h, 1));
    }
    return sizes;
}

TEST_F(CompressToBudget, ABudgetBelowEveryQualityGivesTheLargestSmallerStepThatFits) {
    for (const Source& source : sources_) {
        SCOPED_TRACE(source.Name);
        const Bytes atFloor = PlainOutput(source, DefaultMinQuality, dir_.Path());
        const ScaledPicture scaled = ScaleForEncoding(FileByteSource(source.Path), Pixels, LongerSide);
        const auto steps = StepSizes(scaled.Pixels.Width, scaled.Pixels.Height);
        // The output on disk of the scaled picture at a step and quality, metadata carried.
        const auto onDisk = [&](size_t step, int quality) {
            const Raster pixels = StretchArea(scaled.Pixels, steps[step].first, steps[step].second);
            return CarriedMetadata(source.Path.string())
                .Apply(EncodeJpeg(pixels, {quality, false}, scaled.CarriedProfile))
                .size();
        };
        // Shares of the scan's bytes at the floor, beside the headers and metadata every step carries.
        const uint64_t scan = EntropyCodedBytes(atFloor), fixed = atFloor.size() - scan;
        for (const double share : {0.8, 0.45, 0.1}) {
            const uint64_t budget = fixed + static_cast<uint64_t>(static_cast<double>(scan) * share);
            SCOPED_TRACE(budget);
            const BudgetResult run = BudgetRun(source, budget, dir_.Path());
            EXPECT_TRUE(run.Choice.MadeSmaller);
            EXPECT_LE(run.Written.size(), budget);
            EXPECT_EQ(run.Written.size(), run.Choice.Bytes);
            const auto size = ReadJpegFrameSize(run.Written);
            ASSERT_TRUE(size);
            EXPECT_EQ(size->Width, run.Choice.Width);
            EXPECT_EQ(size->Height, run.Choice.Height);
            // A step of the ladder, so the picture keeps its shape; the step before it does not fit
            // at the floor, and at this step neither does the quality above the one chosen.
            const auto step = std::find(steps.begin(), steps.end(), std::pair{size->Width, size->Height});
            ASSERT_NE(step, steps.end()) << size->Width << " x " << size->Height;
            const auto index = static_cast<size_t>(step - steps.begin());
            ASSERT_GT(index, 0u);
            EXPECT_GT(onDisk(index - 1, DefaultMinQuality), budget);
            EXPECT_EQ(onDisk(index, run.Choice.Quality), run.Written.size());
            if (run.Choice.Quality < Quality) {
                EXPECT_GT(onDisk(index, run.Choice.Quality + 1), budget);
            }
            EXPECT_LE(run.Choice.Encodings, 16);
        }
    }
}

TEST_F(CompressToBudget, ABudgetBelowTheHeadersFailsThePictureAndWritesNothing) {
    for (const Source& source : sources_) {
        SCOPED_TRACE(source.Name);
        const fs::path output = dir_ / "budget.jpg";
        const Bytes before = {'o', 'l', 'd'};
        test::WriteBytes(output, before);
        uint64_t smallest = 0;
        try {
            CompressImageToBudget(source.Path.string(), output.string(), Quality, Pixels, LongerSide,
                                  SizeBudget{300, DefaultMinQuality});
            ADD_FAILURE() << "a budget of 300 bytes was met";
        } catch (const BudgetUnreachableError& error) {
            EXPECT_EQ(error.Budget(), 300u);
            EXPECT_GT(error.Smallest(), 300u);
            EXPECT_NE(std::string(error.what()).find("300 bytes"), std::string::npos) << error.what();
            smallest = error.Smallest();
        }
        EXPECT_EQ(test::ReadBytes(output), before);
        EXPECT_EQ(std::distance(fs::directory_iterator(dir_.Path()), {}),
                  static_cast<long>(sources_.size()) + 1)
            << "no temporary file left";
        // That smallest output is one pixel, and a budget of exactly its bytes is met by it.
        const BudgetResult run = BudgetRun(source, smallest, dir_.Path());
        EXPECT_EQ(run.Written.size(), smallest);
        EXPECT_EQ(run.Choice.Width * run.Choice.Height, 1);
        EXPECT_TRUE(run.Choice.MadeSmaller);
    }
}

TEST_F(CompressToBudget, TheRequestedQualityIsTheCeilingAndLimitsTheFloor) {
    const Source& source = sources_.front();
    const uint64_t at30 = PlainOutput(source, 30, dir_.Path()).size();
    // The floor is never above the requested quality: asked for 30 with a floor of 40, 30 is tried.
    const BudgetResult low = BudgetRun(source, at30, dir_.Path(), DefaultMinQuality, 30);
    EXPECT_EQ(low.Choice.Quality, 30);
    EXPECT_FALSE(low.Choice.MadeSmaller);
    EXPECT_EQ(low.Choice.Encodings, 1);
    // The whole range, from 1 to 100.
    const uint64_t at100 = PlainOutput(source, 100, dir_.Path()).size();
    const BudgetResult high = BudgetRun(source, at100, dir_.Path(), 1, 100);
    EXPECT_EQ(high.Choice.Quality, 100);
    // At the lowest qualities jpeglib's tables saturate, and a step up may cost no bytes: the
    // highest quality that fits is taken all the same.
    const uint64_t at2 = PlainOutput(source, 2, dir_.Path()).size();
    const BudgetResult lowest = BudgetRun(source, at2, dir_.Path(), 1, 100);
    EXPECT_GE(lowest.Choice.Quality, 2);
    EXPECT_LE(lowest.Written.size(), at2);
    EXPECT_GT(PlainOutput(source, lowest.Choice.Quality + 1, dir_.Path()).size(), at2);
    EXPECT_FALSE(lowest.Choice.MadeSmaller);
    // A floor at the ceiling: one quality, then smaller steps.
    const BudgetResult only = BudgetRun(source, at30 - 1, dir_.Path(), 30, 30);
    EXPECT_EQ(only.Choice.Quality, 30);
    EXPECT_TRUE(only.Choice.MadeSmaller);
    EXPECT_LE(only.Written.size(), at30 - 1);
}

TEST(SmallerSteps, ShrinkEachSideByATenthDownToOnePixel) {
    EXPECT_EQ(SmallerSteps(1), std::vector<int32_t>{1});
    EXPECT_EQ(SmallerSteps(2), (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(SmallerSteps(12), (std::vector<int32_t>{12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    const std::vector<int32_t> steps = SmallerSteps(1024);
    EXPECT_EQ(std::vector<int32_t>(steps.begin(), steps.begin() + 4),
              (std::vector<int32_t>{1024, 922, 830, 747}));
    EXPECT_EQ(steps.back(), 1);
    for (size_t i = 1; i < steps.size(); ++i) EXPECT_LT(steps[i], steps[i - 1]);
}

// The shared camera pictures, with their own metadata: the output on disk fits and is the plain
// path's file at the quality chosen.
TEST(CompressToBudgetFixtures, CameraPicturesFitWithTheirMetadata) {
    VELQUO_REQUIRE_SHARED_FIXTURES(fixtures);
    test::TempDir dir;
    int tried = 0;
    for (const auto& entry : fs::directory_iterator(fixtures / "exif")) {
        const Source source{entry.path().filename().string(), entry.path()};
        SCOPED_TRACE(source.Name);
        Bytes plain;
        try {
            plain = PlainOutput(source, Quality, dir.Path());
        } catch (const std::exception&) {
            continue;  // a fixture the decoder refuses has no budget to meet
        }
        const uint64_t budget = plain.size() * 3 / 4;
        try {
            const BudgetResult run = BudgetRun(source, budget, dir.Path());
            EXPECT_LE(run.Written.size(), budget);
            if (!run.Choice.MadeSmaller) {
                EXPECT_EQ(run.Written, PlainOutput(source, run.Choice.Quality, dir.Path()));
            }
            ++tried;
        } catch (const BudgetUnreachableError& error) {
            // Metadata larger than three quarters of the whole output.
            EXPECT_GT(error.Smallest(), budget);
        }
    }
    EXPECT_GT(tried, 10);
}

}  // namespace
}  // namespace velquo
