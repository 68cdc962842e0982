// velquo watermark end to end over its list: outputs, the report it leaves, and its exit status.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "files/Paths.h"
#include "support/CliSupport.h"

namespace velquo {
namespace {

namespace fs = std::filesystem;

class VelquoWatermarkReport : public testing::Test {
protected:
    void SetUp() override { test::WriteTestJpeg(dir_ / "mark.jpg", 6, 6); }
    test::CommandResult Watermark(const fs::path& out, const std::vector<fs::path>& paths) const {
        std::vector<std::string> args = {"watermark", "--mark", (dir_ / "mark.jpg").string(), "--out",
                                         out.string()};
        for (const fs::path& path : paths) args.push_back(path.string());
        return test::RunVelquo(args);
    }
    test::TempDir dir_;
};

TEST_F(VelquoWatermarkReport, AFolderOfPictures) {
    VELQUO_REQUIRE_GBK_DECODER();
    const fs::path in = dir_ / "in";
    fs::create_directories(in / "sub");
    for (int i = 0; i < 5; ++i) test::WriteTestJpeg(in / ("p" + std::to_string(i) + ".jpg"), 20 + i, 16);
    fs::copy_file(in / "p0.jpg", in / "Q.JPEG");
    test::WriteTestJpeg(in / "sub" / "deep.jpg", 20, 20);
    const fs::path out = dir_ / "out";

    const auto run = Watermark(out, {in});
    EXPECT_EQ(run.ExitCode, 0) << run.Errors;
    std::set<std::string> expected = {"图片说明.html", "Q_Velquo水印.JPEG"};
    for (int i = 0; i < 5; ++i) expected.insert("p" + std::to_string(i) + "_Velquo水印.jpg");
    EXPECT_EQ(test::FileNames(out), expected);
    EXPECT_NE(run.Errors.find("watermarked 6 of 6 pictures"), std::string::npos) << run.Errors;

    const std::string report = test::DecodedReport(out);
    EXPECT_NE(report.find("\r\n<b>Velquo恭喜您，共6张图片处理成功！</b>\r\n"), std::string::npos) << report;
    EXPECT_NE(report.find("\r\n已保存到 " + out.string() + " 【"), std::string::npos) << report;
    EXPECT_EQ(report.substr(report.size() - 9), "</html>\r\n");
}

// Unlike the window, the command goes on past a failing picture; the report counts the pictures
// written and names the others in the order given.
TEST_F(VelquoWatermarkReport, FailuresAreNamedAndCountedAndTheRestGoOn) {
    VELQUO_REQUIRE_GBK_DECODER();
    test::WriteTestJpeg(dir_ / "a.jpg", 16, 16);
    test::WriteBytes(dir_ / "broken.jpg", {'n', 'o'});
    test::WriteTestJpeg(dir_ / "c.jpg", 16, 16);
    const fs::path out = dir_ / "out";

    const auto run =
        Watermark(out, {dir_ / "a.jpg", dir_ / "broken.jpg", dir_ / "missing.jpg", dir_ / "c.jpg"});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(
        run.Errors.find((dir_ / "broken.jpg").string() +
                        ": not a JPEG, BMP, PNG, HEIF, AVIF, WebP or TIFF picture (UnknownImageFormat)"),
        std::string::npos)
        << run.Errors;
    EXPECT_NE(run.Errors.find((dir_ / "missing.jpg").string() + ": cannot read: no such file (FileNotFound)"),
              std::string::npos)
        << run.Errors;
    EXPECT_NE(run.Errors.find("watermarked 2 of 4 pictures"), std::string::npos) << run.Errors;
    EXPECT_EQ(test::FileNames(out),
              (std::set<std::string>{"a_Velquo水印.jpg", "c_Velquo水印.jpg", "图片说明.html"}));
    const std::string report = test::DecodedReport(out);
    EXPECT_NE(
        report.find("共2张图片处理成功！</b>\r\n<br/>\r\n<b>共2张图片未能处理：</b><br/>\r\n" +
                    (dir_ / "broken.jpg").string() + "　无法识别的图片格式 (UnknownImageFormat)<br/>\r\n" +
                    (dir_ / "missing.jpg").string() + "　找不到文件 (FileNotFound)<br/>\r\n"),
        std::string::npos)
        << report;
}

TEST_F(VelquoWatermarkReport, AReportThatCannotBeWrittenFailsTheRun) {
    test::WriteTestJpeg(dir_ / "a.jpg", 16, 16);
    const fs::path out = dir_ / "out";
    fs::create_directories(out / PathFromUtf8("图片说明.html"));  // a folder in the report's place

    const auto run = Watermark(out, {dir_ / "a.jpg"});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Errors.find("图片说明.html"), std::string::npos) << run.Errors;
    EXPECT_TRUE(fs::exists(out / PathFromUtf8("a_Velquo水印.jpg")));
}

TEST_F(VelquoWatermarkReport, NothingToWatermark) {
    fs::create_directory(dir_ / "empty");
    const auto run = Watermark(dir_ / "out", {dir_ / "empty"});
    EXPECT_EQ(run.ExitCode, 0) << run.Errors;
    EXPECT_NE(run.Errors.find("no pictures"), std::string::npos) << run.Errors;
    EXPECT_FALSE(fs::exists(dir_ / "out"));
}

}  // namespace
}  // namespace velquo
