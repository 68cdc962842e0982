// velquo compress --never-larger: a source that would come out larger is written as it is, under
// the output's name, and the results, the summary and the report say so; in every other case the
// output is written as usual.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "files/Paths.h"
#include "imaging/formats/JpegWriter.h"
#include "support/CliSupport.h"
#include "support/PictureFiles.h"

namespace velquo {
namespace {

namespace fs = std::filesystem;

struct Picture {
    const char* Name;
    std::vector<uint8_t> Bytes;
};

TEST(VelquoNeverLarger, KeepsASmallerSourceAndSaysSo) {
    test::TempDir dir;
    const fs::path in = dir / "in";
    fs::create_directories(in);
    const Raster picture = test::TestPattern(480, 320, 8);
    const std::vector<Picture> pictures = {
        {"web.jpg", EncodeJpeg(picture, {70, false})},    // served at 70: larger again at 90
        {"fine.jpg", EncodeJpeg(picture, {100, false})},  // at 90 it shrinks
        {"drawing.png", {}},                              // another format
    };
    for (const Picture& p : pictures)
        if (!p.Bytes.empty()) test::WriteBytes(in / p.Name, p.Bytes);
    test::SavePng(picture, in / "drawing.png");

    struct Case {
        const char* Asked;
        std::vector<std::string> Options;
        std::set<std::string> Kept;  // the sources written as they are
        const char* Extension = ".jpg";
    };
    const std::vector<Case> cases = {
        {"don't make my web JPEGs larger", {"--percent", "100"}, {"web.jpg"}},
        {"don't make them larger, with a budget they meet",
         {"--percent", "100", "--max-size", "1M"},
         {"web.jpg"}},
        {"don't make them larger, at half size", {"--percent", "50"}, {}},
        {"don't make them larger, as WebP",
         {"--percent", "100", "--to", "webp", "--quality", "100"},
         {},
         ".webp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Asked);
        const fs::path out = dir / ("out" + std::to_string(&c - cases.data()));
        const fs::path results = dir / ("results" + std::to_string(&c - cases.data()) + ".jsonl");
        std::vector<std::string> args = {"compress", "--never-larger", "--formats",
                                         "jpg,png",  "--results",      results.string(),
                                         "--out",    out.string(),     in.string()};
        args.insert(args.begin() + 2, c.Options.begin(), c.Options.end());
        const auto run = test::RunVelquo(args);
        ASSERT_EQ(run.ExitCode, 0) << run.Errors;

        const std::vector<uint8_t> lines = test::ReadBytes(results);
        const std::string text(lines.begin(), lines.end());
        const std::string report = test::HaveGbkDecoder() ? test::DecodedReport(out) : std::string();
        for (const char* name : {"web.jpg", "fine.jpg"}) {
            const std::string stem = fs::path(name).stem().string();
            const bool kept = c.Kept.count(name) != 0;
            const fs::path output = out / PathFromUtf8(stem + "_Velquo压缩" + c.Extension);
            ASSERT_TRUE(fs::exists(output)) << output;
            EXPECT_EQ(test::ReadBytes(output) == test::ReadBytes(in / name), kept) << name;
            const size_t line = text.find(name);
            ASSERT_NE(line, std::string::npos);
            const std::string own = text.substr(line, text.find('\n', line) - line);
            EXPECT_EQ(
                own.find(R"("status":"written","note":"kept the original: smaller")") != std::string::npos,
                kept)
                << own;
            if (!report.empty()) {
                EXPECT_EQ(report.find(std::string(name) + "　保留原图：原图更小") != std::string::npos, kept);
            }
            if (!kept) {
                EXPECT_EQ(own.find("kept"), std::string::npos) << own;
            }
        }
        const std::string summary = c.Kept.empty() ? "" : ", 1 of them kept as the original (smaller)";
        EXPECT_NE(run.Errors.find("compressed 3 of 3 pictures into " + out.string() + summary),
                  std::string::npos)
            << run.Errors;
    }
}

}  // namespace
}  // namespace velquo
