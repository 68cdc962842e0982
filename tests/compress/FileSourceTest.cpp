// A picture compressed from its file, read as its rows need it, is the picture compressed from
// memory: PNG and BMP of many read chunks, a profile ahead of the pixel data, a file cut short.

#include <gtest/gtest.h>

#include "compress/ScalePipeline.h"
#include "imaging/io/ByteSource.h"
#include "imaging/io/Status.h"
#include "support/IccTestSupport.h"
#include "support/PictureFiles.h"
#include "support/TestSupport.h"

namespace velquo {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Noise compresses badly: a picture this large holds several of the reader's chunks.
Bytes Encoded(const Raster& picture, const std::string& format) {
    return format == "PNG" ? test::EncodePng(picture) : test::EncodeBmp(picture);
}

TEST(FileSource, ReadsWhatMemoryHoldsAtAnyOffset) {
    test::TempDir dir;
    Bytes bytes(200000);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 251);
    test::WriteBytes(dir / "bytes", bytes);
    const FileByteSource file(dir / "bytes");
    const MemoryByteSource memory(bytes);
    ASSERT_EQ(file.Size(), bytes.size());
    for (const auto& [offset, count] : std::vector<std::pair<uint64_t, size_t>>{
             {0, 8}, {65530, 100}, {199990, 100}, {200000, 4}, {300000, 4}, {5, 0}}) {
        SCOPED_TRACE(offset);
        EXPECT_EQ(ReadBytes(file, offset, count), ReadBytes(memory, offset, count));
    }
    EXPECT_EQ(ReadAllBytes(file), bytes);
}

TEST(FileSource, MissingFileAndFolderFailAsReadingThemWhole) {
    test::TempDir dir;
    for (const auto& [path, status] : std::vector<std::pair<fs::path, Status>>{
             {dir / "missing.png", Status::FileNotFound}, {dir.Path(), Status::AccessDenied}}) {
        try {
            FileByteSource source(path);
            ADD_FAILURE() << path << " opened";
        } catch (const ImagingError& error) {
            EXPECT_EQ(error.status(), status) << path;
        }
    }
}

TEST(FileSource, CompressedFromTheFileAsFromMemory) {
    test::TempDir dir;
    const Raster noise = test::TestPattern(420, 300, 7);
    std::vector<std::pair<std::string, Bytes>> pictures = {{"noise.png", Encoded(noise, "PNG")},
                                                           {"noise.bmp", Encoded(noise, "BMP")}};
    const Bytes profile = test::ReadProfileOrSkip(test::AdobeRgbProfilePath);
    if (!profile.empty()) pictures.emplace_back("tagged.png", test::PngWithIccp(pictures[0].second, profile));
    for (const auto& [name, bytes] : pictures) {
        SCOPED_TRACE(name);
        test::WriteBytes(dir / name, bytes);
        for (const int percent : {100, 37}) {
            EXPECT_EQ(CompressPicture(FileByteSource(dir / name), 90, Sizing::Percent, percent),
                      CompressPicture(bytes, 90, Sizing::Percent, percent));
        }
    }
}

// A file cut short fails or decodes as the same bytes in memory do.
TEST(FileSource, CutShortFileAsTheSameBytesInMemory) {
    test::TempDir dir;
    const Bytes png = Encoded(test::TestPattern(420, 300, 9), "PNG");
    const Bytes cut(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() * 2 / 3));
    test::WriteBytes(dir / "cut.png", cut);
    EXPECT_EQ(
        test::StatusOf([&] { CompressPicture(FileByteSource(dir / "cut.png"), 90, Sizing::Percent, 50); }),
        test::StatusOf([&] { CompressPicture(cut, 90, Sizing::Percent, 50); }));
    EXPECT_EQ(test::StatusOf([&] { CompressPicture(cut, 90, Sizing::Percent, 50); }), Status::GenericError);
}

}  // namespace
}  // namespace velquo
