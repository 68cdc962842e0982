// velquo compress end to end over its list: outputs, the report it leaves, and its exit status.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "support/CliSupport.h"

namespace velquo {
namespace {

namespace fs = std::filesystem;

TEST(VelquoCompressReport, AFolderOfSevenPictures) {
    VELQUO_REQUIRE_PROGRAM("iconv");
    test::TempDir dir;
    const fs::path in = dir / "in";
    fs::create_directories(in / "sub");
    for (int i = 0; i < 7; ++i) test::WriteTestJpeg(in / ("p" + std::to_string(i) + ".jpg"), 40 + i, 30);
    test::WriteTestJpeg(in / "sub" / "deep.jpg", 20, 20);
    const fs::path out = dir / "out";

    const auto run = test::RunVelquo({"compress", "--percent", "50", "--out", out.string(), in.string()});
    EXPECT_EQ(run.ExitCode, 0) << run.Errors;
    std::set<std::string> expected = {"图片说明.html"};
    for (int i = 0; i < 7; ++i) expected.insert("p" + std::to_string(i) + "_Velquo压缩.jpg");
    EXPECT_EQ(test::FileNames(out), expected);

    const std::string report = test::DecodedReport(out);
    EXPECT_NE(report.find("\r\n<b>Velquo恭喜您，共7张图片处理成功！</b>\r\n"), std::string::npos) << report;
    EXPECT_NE(report.find("\r\n已保存到 " + out.string() + " 【"), std::string::npos);
    EXPECT_EQ(report.substr(report.size() - 9), "</html>\r\n");
}

TEST(VelquoCompressReport, FailuresAreNamedAndCounted) {
    VELQUO_REQUIRE_PROGRAM("iconv");
    test::TempDir dir;
    test::WriteTestJpeg(dir / "good.jpg", 32, 32);
    test::WriteBytes(dir / "broken.jpg", {'n', 'o'});
    const fs::path out = dir / "a&b<c>";

    const auto run = test::RunVelquo({"compress", "--out", out.string(), (dir / "good.jpg").string(),
                                      (dir / "broken.jpg").string(), (dir / "missing.jpg").string()});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Errors.find("broken.jpg: "), std::string::npos) << run.Errors;
    EXPECT_NE(run.Errors.find("missing.jpg: "), std::string::npos) << run.Errors;
    EXPECT_NE(run.Errors.find("compressed 1 of 3 pictures"), std::string::npos) << run.Errors;
    const std::string report = test::DecodedReport(out);
    EXPECT_NE(report.find("共3张"), std::string::npos);  // the report counts every picture
    EXPECT_NE(report.find("已保存到 " + (dir / "a&amp;b&lt;c&gt;").string() + " 【"), std::string::npos)
        << report;
}

TEST(VelquoCompressReport, MarkerTextsInPathsLoseNoPicture) {
    test::TempDir dir;
    const fs::path marked = dir / "压缩完毕 velquo.example";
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
    fs::create_directories(out / "图片说明.html");  // a folder in the report's place

    const auto run = test::RunVelquo({"compress", "--out", out.string(), (dir / "a.jpg").string()});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Errors.find("图片说明.html"), std::string::npos) << run.Errors;
    EXPECT_TRUE(fs::exists(out / "a_Velquo压缩.jpg"));
}

TEST(VelquoCompressReport, NothingToCompress) {
    test::TempDir dir;
    fs::create_directory(dir / "empty");
    const auto run = test::RunVelquo({"compress", "--out", (dir / "out").string(), (dir / "empty").string()});
    EXPECT_EQ(run.ExitCode, 0) << run.Errors;
    EXPECT_NE(run.Errors.find("no pictures"), std::string::npos) << run.Errors;
    EXPECT_FALSE(fs::exists(dir / "out"));
}

}  // namespace
}  // namespace velquo
