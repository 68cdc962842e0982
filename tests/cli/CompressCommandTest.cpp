// velquo compress end to end over its list: outputs, the report it leaves, and its exit status.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "files/Paths.h"
#include "support/CliSupport.h"
#include "support/HostilePictures.h"

namespace velquo {
namespace {

namespace fs = std::filesystem;

TEST(VelquoCompressReport, AFolderOfSevenPictures) {
    VELQUO_REQUIRE_GBK_DECODER();
    test::TempDir dir;
    const fs::path in = dir / "in";
    fs::create_directories(in / "sub");
    // The seven pictures are 40 to 46 pixels wide and 30 high.
    for (int i = 0; i < 7; ++i) test::WriteTestJpeg(in / ("p" + std::to_string(i) + ".jpg"), 40 + i, 30);
    // The picture in the subfolder does not appear among the expected outputs, so only the named
    // folder's own pictures are compressed.
    test::WriteTestJpeg(in / "sub" / "deep.jpg", 20, 20);
    const fs::path out = dir / "out";

    const auto run = test::RunVelquo({"compress", "--percent", "50", "--out", out.string(), in.string()});
    EXPECT_EQ(run.ExitCode, 0) << run.Errors;
    std::set<std::string> expected = {"图片说明.html"};
    for (int i = 0; i < 7; ++i) expected.insert("p" + std::to_string(i) + "_Velquo压缩.jpg");
    EXPECT_EQ(test::FileNames(out), expected);

    const std::string report = test::DecodedReport(out);
    // Report lines end in CRLF.
    EXPECT_NE(report.find("\r\n<b>Velquo恭喜您，共7张图片处理成功！</b>\r\n"), std::string::npos) << report;
    EXPECT_NE(report.find("\r\n已保存到 " + out.string() + " 【"), std::string::npos);
    // The last 9 characters are "</html>" plus CR and LF.
    EXPECT_EQ(report.substr(report.size() - 9), "</html>\r\n");
}

TEST(VelquoCompressReport, FailuresAreNamedAndCounted) {
    VELQUO_REQUIRE_GBK_DECODER();
    test::TempDir dir;
    test::WriteTestJpeg(dir / "good.jpg", 32, 32);
    // Two bytes that form no picture header. missing.jpg is never written at all.
    test::WriteBytes(dir / "broken.jpg", {'n', 'o'});
    // Characters the report must escape; Windows allows no "<" or ">" in a name.
    const bool anyBytes = test::NamesAreBytes();
    // Where names may hold any bytes, the folder name also contains "<" and ">", so all three
    // escapes are checked.
    const fs::path out = dir / (anyBytes ? "a&b<c>" : "a&b");

    const auto run = test::RunVelquo({"compress", "--out", out.string(), (dir / "good.jpg").string(),
                                      (dir / "broken.jpg").string(), (dir / "missing.jpg").string()});
    // Any failed picture gives exit status 1, even though one picture was written.
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(
        run.Errors.find(
            "broken.jpg: not a JPEG, BMP, PNG, HEIF, AVIF, WebP or TIFF picture (UnknownImageFormat)\n"),
        std::string::npos)
        << run.Errors;
    EXPECT_NE(run.Errors.find("missing.jpg: cannot read: no such file (FileNotFound)\n"), std::string::npos)
        << run.Errors;
    EXPECT_NE(run.Errors.find("compressed 1 of 3 pictures"), std::string::npos) << run.Errors;
    const std::string report = test::DecodedReport(out);
    // The report counts the picture written and names the two that failed, in the order given.
    EXPECT_NE(
        report.find("共1张图片处理成功！</b>\r\n<br/>\r\n<b>共2张图片未能处理：</b><br/>\r\n" +
                    (dir / "broken.jpg").string() + "　无法识别的图片格式 (UnknownImageFormat)<br/>\r\n" +
                    (dir / "missing.jpg").string() + "　找不到文件 (FileNotFound)<br/>\r\n"),
        std::string::npos)
        << report;
    // The folder name appears in the report with "&", "<" and ">" escaped as "&amp;", "&lt;" and
    // "&gt;".
    EXPECT_NE(report.find("已保存到 " + (dir / (anyBytes ? "a&amp;b&lt;c&gt;" : "a&amp;b")).string() + " 【"),
              std::string::npos)
        << report;
}

// A source cut short is still written, with a warning on standard error and in its results line,
// and the report names it; it counts as written. So for every command, whichever reader took the
// rows: a JPEG's, a BMP's.
TEST(VelquoCompressReport, ADamagedSourceIsWrittenWithAWarning) {
    VELQUO_REQUIRE_GBK_DECODER();
    test::TempDir dir;
    test::WriteTestJpeg(dir / "cut.jpg", 64, 64);
    std::vector<uint8_t> jpeg = test::ReadBytes(dir / "cut.jpg");
    jpeg.resize(jpeg.size() / 2);
    test::WriteBytes(dir / "cut.jpg", jpeg);
    // A BMP whose header declares 64 × 64 (12,288 bytes of pixels) but whose file carries only 192
    // bytes of them.
    test::WriteBytes(dir / "cut.bmp", test::BmpDeclaring(64, 64));  // 192 bytes of 12,288
    test::WriteTestJpeg(dir / "mark.jpg", 8, 8);
    const std::vector<std::string> watermark = {"watermark", "--mark", (dir / "mark.jpg").string()};
    // There are four runs in all: each damaged source is compressed once and watermarked once.
    for (const std::string source : {"cut.jpg", "cut.bmp"}) {
        for (const bool watermarking : {false, true}) {
            SCOPED_TRACE(source + (watermarking ? " watermarked" : " compressed"));
            const fs::path out = dir / ("out-" + source + (watermarking ? "-w" : "-c"));
            std::vector<std::string> args = watermarking ? watermark : std::vector<std::string>{"compress"};
            // The results file sits beside the output folder, not inside it, so the folder holds
            // exactly the picture and the report.
            const fs::path results = out.string() + ".jsonl";
            for (const std::string& arg : {std::string("--results"), results.string(), std::string("--out"),
                                           out.string(), (dir / source).string()})
                args.push_back(arg);
            const auto run = test::RunVelquo(args);
            // A damaged source still exits with 0, because it counts as written.
            EXPECT_EQ(run.ExitCode, 0) << run.Errors;
            EXPECT_NE(run.Errors.find((dir / source).string() +
                                      ": warning: damaged picture, written as far as it could be decoded\n"),
                      std::string::npos)
                << run.Errors;
            EXPECT_EQ(test::FileNames(out).size(), 2u);  // the picture and the report
            const auto line = test::ReadBytes(results);
            EXPECT_NE(std::string(line.begin(), line.end()).find("\"status\":\"written\",\"damaged\":true"),
                      std::string::npos);
            const std::string report = test::DecodedReport(out);
            // The damage note follows the success count, with the path and reason separated by a
            // full-width space.
            EXPECT_NE(report.find("共1张图片处理成功！</b>\r\n<br/>\r\n" + (dir / source).string() +
                                  "　图片已损坏，已尽量处理<br/>\r\n"),
                      std::string::npos)
                << report;
        }
    }
}

// Same-name sources give one output each, the later one numbered; an output named like one of the
// sources never replaces it.
TEST(VelquoCompressReport, NoOutputOverwritesAnotherOrASource) {
    test::TempDir dir;
    fs::create_directory(dir / "one");
    fs::create_directory(dir / "two");
    test::WriteTestJpeg(dir / "one" / "a.jpg", 32, 32);
    test::WriteTestJpeg(dir / "two" / "a.jpg", 40, 40);
    test::WriteTestJpeg(dir / "two" / "b.jpg", 32, 32);
    test::WriteTestJpeg(dir / "two" / PathFromUtf8("b_Velquo压缩.jpg"), 48, 48);
    const std::vector<uint8_t> before = test::ReadBytes(dir / "two" / PathFromUtf8("b_Velquo压缩.jpg"));

    // The outputs go into folder two, which also holds three of the sources. The expected names
    // are: one/a.jpg becomes a_Velquo压缩.jpg; two/a.jpg becomes "(2)"; two/b.jpg becomes "(2)"
    // because b_Velquo压缩.jpg already exists as a source; and that source becomes
    // b_Velquo压缩_Velquo压缩.jpg.
    const auto run =
        test::RunVelquo({"compress", "--out", (dir / "two").string(), (dir / "one" / "a.jpg").string(),
                         (dir / "two" / "a.jpg").string(), (dir / "two" / "b.jpg").string(),
                         (dir / "two" / PathFromUtf8("b_Velquo压缩.jpg")).string()});
    EXPECT_EQ(run.ExitCode, 0) << run.Errors;
    EXPECT_NE(run.Errors.find("compressed 4 of 4 pictures"), std::string::npos) << run.Errors;
    // The source whose name matches an output keeps its bytes unchanged.
    EXPECT_EQ(test::ReadBytes(dir / "two" / PathFromUtf8("b_Velquo压缩.jpg")), before);
    EXPECT_EQ(test::FileNames(dir / "two"),
              (std::set<std::string>{"a.jpg", "b.jpg", "b_Velquo压缩.jpg", "图片说明.html",
                                     "a_Velquo压缩.jpg", "a_Velquo压缩 (2).jpg", "b_Velquo压缩 (2).jpg",
                                     "b_Velquo压缩_Velquo压缩.jpg"}));
}

TEST(VelquoCompressReport, MarkerTextsInPathsLoseNoPicture) {
    test::TempDir dir;
    // The folder's name carries these marker texts, and its picture must still be compressed.
    const fs::path marked = dir / PathFromUtf8("压缩完毕 velquo.example");
    fs::create_directory(marked);
    test::WriteTestJpeg(marked / "a.jpg", 32, 32);
    test::WriteTestJpeg(dir / "b.jpg", 32, 32);
    const fs::path out = dir / "out";

    const auto run =
        test::RunVelquo({"compress", "--out", out.string(), marked.string(), (dir / "b.jpg").string()});
    EXPECT_EQ(run.ExitCode, 0) << run.Errors;
    EXPECT_EQ(test::FileNames(out),
              (std::set<std::string>{"a_Velquo压缩.jpg", "b_Velquo压缩.jpg", "图片说明.html"}));
}

TEST(VelquoCompressReport, AReportThatCannotBeWrittenFailsTheRun) {
    test::TempDir dir;
    test::WriteTestJpeg(dir / "a.jpg", 32, 32);
    const fs::path out = dir / "out";
    // With a folder standing where the report should go, writing the report fails.
    fs::create_directories(out / PathFromUtf8("图片说明.html"));  // a folder in the report's place

    const auto run = test::RunVelquo({"compress", "--out", out.string(), (dir / "a.jpg").string()});
    // The run fails with status 1 and names the report, yet the picture written before the report
    // stays on disk.
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Errors.find("图片说明.html"), std::string::npos) << run.Errors;
    EXPECT_TRUE(fs::exists(out / PathFromUtf8("a_Velquo压缩.jpg")));
}

TEST(VelquoCompressReport, NothingToCompress) {
    test::TempDir dir;
    fs::create_directory(dir / "empty");
    const auto run = test::RunVelquo({"compress", "--out", (dir / "out").string(), (dir / "empty").string()});
    // An empty folder is not an error: the run exits with 0, says there are no pictures and
    // creates no output folder.
    EXPECT_EQ(run.ExitCode, 0) << run.Errors;
    EXPECT_NE(run.Errors.find("no pictures"), std::string::npos) << run.Errors;
    EXPECT_FALSE(fs::exists(dir / "out"));
}

}  // namespace
}  // namespace velquo
