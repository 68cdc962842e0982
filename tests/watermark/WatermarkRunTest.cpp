// The watermark run over the watermark list: its checks and messages, the lines taken from the
// bottom with the settings read afresh for each, the failing picture that ends it, and the report.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "WatermarkTestSupport.h"
#include "files/FileIo.h"
#include "files/OutputFolder.h"
#include "files/Paths.h"
#include "imaging/formats/JpegWriter.h"
#include "imaging/io/Status.h"
#include "lists/HelpLines.h"
#include "lists/ImageEntry.h"
#include "lists/ListCommands.h"
#include "lists/ListMarkers.h"
#include "lists/PictureIntake.h"
#include "report/CompletionReport.h"
#include "report/FakeServices.h"
#include "support/TestSupport.h"
#include "watermark/WatermarkLinePath.h"
#include "watermark/WatermarkPicture.h"
#include "watermark/WatermarkRun.h"

namespace velquo {
namespace {

namespace fs = std::filesystem;

using test::Filled;
using test::Luma;

constexpr uint32_t Black = 0xFF000000u;
constexpr uint32_t White = 0xFFFFFFFFu;

struct LinePathCase {
    std::string Line;
    std::string Path;
};
void PrintTo(const LinePathCase& c, std::ostream* os) {
    *os << '"' << c.Line << '"';
}

class WatermarkLinePaths : public testing::TestWithParam<LinePathCase> {};

TEST_P(WatermarkLinePaths, TakeWhatFollowsTheFirstFullStopAndOneByte) {
    EXPECT_EQ(WatermarkLinePath(GetParam().Line), GetParam().Path);
}

const std::string LongPath = "/" + std::string(300, 'd') + "/p.jpg";

INSTANTIATE_TEST_SUITE_P(
    Lines, WatermarkLinePaths,
    testing::Values(LinePathCase{"001. /in/a.jpg", "/in/a.jpg"}, LinePathCase{"1000. /in/a.jpg", "/in/a.jpg"},
                    // Only the first full stop counts, so one inside the path stays.
                    LinePathCase{"042. /in/v1. final/a.b.jpg", "/in/v1. final/a.b.jpg"},
                    LinePathCase{"001. " + LongPath, LongPath},  // no length cut
                    // The byte after the full stop goes whatever it is.
                    LinePathCase{"x.yz", "z"}, LinePathCase{"www.velquo.example", "elquo.example"},
                    // No full stop: the text without its first byte.
                    LinePathCase{"abc", "bc"}, LinePathCase{"⊕使用方法", std::string("⊕使用方法").substr(1)},
                    // Nothing after the full stop and its byte: no path, and no failure.
                    LinePathCase{"x.", ""}, LinePathCase{"x.y", ""}, LinePathCase{".", ""},
                    LinePathCase{"a", ""}, LinePathCase{"", ""}));

// The tab's controls; a test may change them while the run goes on, as the user can.
class TestControls : public WatermarkControls {
public:
    std::string Folder, Mark;
    int Opacity = 0, Position = 0;
    // Called for every picture the run makes, when it reads the opacity box.
    std::function<void()> OnPictureRead;

    std::string OutputFolderText() override { return Folder; }
    std::string WatermarkPathText() override { return Mark; }
    int OpacityIndex() override {
        if (OnPictureRead) OnPictureRead();
        return Opacity;
    }
    int PositionIndex() override { return Position; }
};

// A message pump through which a test acts between the lines, as the user would.
class ScriptedPump : public MessagePump {
public:
    std::function<void()> OnHandle;
    int Handled = 0;
    void HandlePendingMessages() override {
        ++Handled;
        if (OnHandle) OnHandle();
    }
    void Wait(int) override {}
};

class WatermarkRunTest : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directory(dir_ / "in");
        test::SavePng(Filled(4, 4, White), dir_ / "mark.png");
        controls_.Folder = Utf8FromPath(dir_ / "out");
        controls_.Mark = Utf8FromPath(dir_ / "mark.png");
    }

    // Black 16 × 16 PNG sources in dir/in, listed as the open dialog adds them.
    std::vector<std::string> AddPictures(const std::vector<std::string>& names) {
        std::vector<std::string> paths;
        for (const std::string& name : names) {
            test::SavePng(Filled(16, 16, Black), dir_ / "in" / PathFromUtf8(name));
            paths.push_back(In(name));
        }
        AddChosenFiles(list_, paths, {});
        return paths;
    }
    std::string In(const std::string& name) const { return Utf8FromPath(dir_ / "in" / PathFromUtf8(name)); }
    fs::path Output(const std::string& name) const {
        const fs::path source = PathFromUtf8(name);
        return dir_ / "out" /
               PathFromUtf8(Utf8FromPath(source.stem()) + "_Velquo水印" + Utf8FromPath(source.extension()));
    }
    bool Run() { return RunWatermark(list_, reports_, controls_, services_); }
    // The run's error text; fails the test when the run ends without one.
    std::string RunError() {
        try {
            Run();
        } catch (const std::exception& error) {
            return error.what();
        }
        ADD_FAILURE() << "the run ended without an error";
        return {};
    }
    std::string ReportFile() const { return Utf8FromPath(dir_ / "out" / PathFromUtf8("图片说明.html")); }
    // The report's bytes as the template gives them for folder text and count.
    std::string ExpectedReport(const std::string& folderText, int count, const JobOutcome& outcome = {}) {
        return ReportBytes(folderText, count, clock_.LocalDateTimeText(), outcome);
    }
    std::string ReportOnDisk() const {
        const std::vector<uint8_t> bytes = test::ReadBytes(dir_ / "out" / PathFromUtf8("图片说明.html"));
        return std::string(bytes.begin(), bytes.end());
    }

    test::TempDir dir_;
    ImageList list_{ListKind::Watermark};
    ReportPaths reports_;
    TestControls controls_;
    test::RecordingDialogs dialogs_;
    test::RecordingShell shell_;
    ScriptedPump pump_;
    test::FixedClock clock_;
    WatermarkServices services_{dialogs_, shell_, pump_, clock_};
};

TEST_F(WatermarkRunTest, TakesTheLinesFromTheBottomAndEndsWithTheReport) {
    AddPictures({"a.png", "b.jpg", "c.bmp"});
    const std::vector<std::string> entries = list_.Lines();
    // At every pause for messages the lines still to come are the top ones, untouched.
    std::vector<int> countAtPause;
    pump_.OnHandle = [&] {
        if (countAtPause.size() < 3) {
            countAtPause.push_back(list_.Count());
            EXPECT_EQ(list_.Lines(),
                      std::vector<std::string>(entries.begin(), entries.begin() + list_.Count()));
            EXPECT_TRUE(list_.Locked());
        }
    };
    // The line a picture is made from is the current one.
    std::vector<std::string> made;
    controls_.OnPictureRead = [&] { made.push_back(WatermarkLinePath(list_.Line(list_.CurrentLine()))); };

    ASSERT_TRUE(Run());
    EXPECT_EQ(countAtPause, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(made, (std::vector<std::string>{In("c.bmp"), In("b.jpg"), In("a.png")}));
    for (const std::string name : {"a.png", "b.jpg", "c.bmp"}) {
        const std::vector<uint8_t> bytes = test::ReadBytes(Output(name));
        ASSERT_GE(bytes.size(), 3u) << name;
        EXPECT_TRUE(bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) << name << " holds JPEG data";
    }

    EXPECT_EQ(reports_.WatermarkReportPath, ReportFile());
    EXPECT_EQ(ReportOnDisk(), ExpectedReport(controls_.Folder, 3));
    EXPECT_EQ(shell_.Files, std::vector<std::string>{ReportFile()});
    EXPECT_EQ(list_.Lines(), ResultLines(ReportFile()));
    EXPECT_FALSE(list_.PopupItemsEnabled());
    EXPECT_FALSE(list_.Locked());
    EXPECT_TRUE(dialogs_.Messages.empty());
}

TEST_F(WatermarkRunTest, OpacityAndPositionAreReadAfreshForEveryPicture) {
    VELQUO_REQUIRE_PROGRAM("djpeg");
    AddPictures({"a.png", "b.png", "c.png"});
    // The user changes the boxes while the window handles its messages before b, then before a.
    pump_.OnHandle = [&] {
        if (pump_.Handled == 2) controls_.Position = 3;  // left top
        if (pump_.Handled == 3) controls_.Opacity = 5;   // 50 %
    };
    ASSERT_TRUE(Run());

    struct Expected {
        std::string Name;
        int X, Y, Luma;
    };
    for (const Expected& e :
         {Expected{"c.png", 14, 14, 255}, Expected{"b.png", 1, 1, 255}, Expected{"a.png", 1, 1, 128}}) {
        const Raster picture = test::DecodeWithDjpeg(Output(e.Name));
        ASSERT_EQ(picture.Width, 16) << e.Name;
        EXPECT_NEAR(Luma(picture.At(e.X, e.Y)), e.Luma, 2) << e.Name;
        EXPECT_LT(Luma(picture.At(15 - e.X, 15 - e.Y)), 3) << e.Name << ": the opposite corner stays black";
    }
}

TEST_F(WatermarkRunTest, ALineWhoseFileIsGoneIsRemovedWithoutOutputAndNamed) {
    AddPictures({"a.png", "gone.png", "c.png"});
    fs::create_directory(dir_ / "in" / "folder.png");
    AddChosenFiles(list_, {In("folder.png")}, {});  // a folder is no file to watermark
    fs::remove(dir_ / "in" / "gone.png");

    ASSERT_TRUE(Run());
    EXPECT_TRUE(fs::exists(Output("a.png")));
    EXPECT_TRUE(fs::exists(Output("c.png")));
    EXPECT_FALSE(fs::exists(Output("gone.png")));
    EXPECT_FALSE(fs::exists(Output("folder.png")));
    JobOutcome outcome;
    outcome.Failed = {{In("gone.png"), Status::FileNotFound, ENOENT, {}},
                      {In("folder.png"), Status::FileNotFound, ENOENT, {}}};
    EXPECT_EQ(ReportOnDisk(), ExpectedReport(controls_.Folder, 2, outcome));
    EXPECT_EQ(list_.Lines(), ResultLines(ReportFile(), 2));
}

// A damaged source that still decodes is watermarked, counted and flagged in the report.
TEST_F(WatermarkRunTest, ADamagedSourceIsWrittenAndFlagged) {
    AddPictures({"a.png"});
    std::vector<uint8_t> cut = EncodeJpeg(test::TestPattern(64, 64, 3), {90, false});
    cut.resize(cut.size() / 2);
    test::WriteBytes(dir_ / "in" / "cut.jpg", cut);
    AddChosenFiles(list_, {In("cut.jpg")}, {});

    ASSERT_TRUE(Run());
    EXPECT_TRUE(fs::exists(Output("cut.jpg")));
    JobOutcome outcome;
    outcome.Damaged = {In("cut.jpg")};
    EXPECT_EQ(ReportOnDisk(), ExpectedReport(controls_.Folder, 2, outcome));
    EXPECT_EQ(list_.Lines(), ResultLines(ReportFile()));
}

// Outputs of one run never land on each other nor on one of its sources; names are claimed from the
// top, so the later line is numbered, although the lines are taken from the bottom.
TEST_F(WatermarkRunTest, SameOutputNamesAreNumberedInListOrderAndSourcesKept) {
    VELQUO_REQUIRE_PROGRAM("djpeg");
    fs::create_directory(dir_ / "in2");
    test::SavePng(Filled(24, 16, Black), dir_ / "in2" / "a.png");
    AddPictures({"a.png", "a.bmp", "a_Velquo水印.png"});
    AddChosenFiles(list_, {Utf8FromPath(dir_ / "in2" / "a.png")}, {});
    controls_.Folder = Utf8FromPath(dir_ / "in");  // the outputs go beside the sources
    std::map<fs::path, std::vector<uint8_t>> before;
    for (const auto& entry : fs::directory_iterator(dir_ / "in"))
        before[entry.path()] = test::ReadBytes(entry.path());

    ASSERT_TRUE(Run());
    for (const auto& [path, bytes] : before) EXPECT_EQ(test::ReadBytes(path), bytes) << path;
    const fs::path in = dir_ / "in";
    // From the top, a_Velquo水印.png being a line's file: a.png, a.bmp, a_Velquo水印.png, in2/a.png.
    EXPECT_EQ(test::DecodeWithDjpeg(in / PathFromUtf8("a_Velquo水印 (2).png")).Width, 16);
    EXPECT_TRUE(fs::exists(in / PathFromUtf8("a_Velquo水印_Velquo水印.png")));
    EXPECT_TRUE(fs::exists(in / PathFromUtf8("a_Velquo水印.bmp")));
    EXPECT_EQ(test::DecodeWithDjpeg(in / PathFromUtf8("a_Velquo水印 (3).png")).Width, 24);
    const std::vector<uint8_t> report = test::ReadBytes(in / PathFromUtf8("图片说明.html"));
    EXPECT_EQ(std::string(report.begin(), report.end()), ExpectedReport(controls_.Folder, 4));
}

// A file listed twice keeps both its lines, each removed in its turn and counted, but it is
// watermarked once, under the name of its first line.
TEST_F(WatermarkRunTest, AFileListedTwiceIsWatermarkedOnce) {
    AddPictures({"a.png", "b.png"});
    AddChosenFiles(list_, {Utf8FromPath(dir_ / "in" / "." / "a.png")}, {});
    int pictures = 0;
    controls_.OnPictureRead = [&] { ++pictures; };

    ASSERT_TRUE(Run());
    EXPECT_EQ(pictures, 2);
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_ / "out"))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"a_Velquo水印.png", "b_Velquo水印.png", "图片说明.html"}));
    EXPECT_EQ(ReportOnDisk(), ExpectedReport(controls_.Folder, 3));
}

// Help, link and result lines name no file: every one is removed, none counts as a picture, none
// as a failure, and the report is still written.
TEST_F(WatermarkRunTest, AListWithoutEntriesIsEmptiedIntoAReport) {
    ShowStartupLines(list_);
    for (const std::string line : {"x.", "", "."}) list_.Append(line);
    const int count = list_.Count();

    ASSERT_TRUE(Run());
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "out"), {}), 1) << "only the report";
    EXPECT_GT(count, 0);
    EXPECT_EQ(ReportOnDisk(), ExpectedReport(controls_.Folder, 0));
    EXPECT_EQ(list_.Lines(), ResultLines(ReportFile()));
}

TEST_F(WatermarkRunTest, AFailingPictureEndsTheRunAtItsLine) {
    const std::vector<std::string> paths = AddPictures({"a.png", "bad.png", "c.png", "d.png"});
    test::WriteBytes(dir_ / "in" / "bad.png", {'t', 'e', 'x', 't'});
    const std::vector<std::string> entries = list_.Lines();
    reports_.WatermarkReportPath = "earlier";

    EXPECT_EQ(RunError(), "Gdiplus Error: UnknownImageFormat");
    // The lines below it are handled and gone; it and the ones above stay as they were.
    EXPECT_EQ(list_.Lines(), std::vector<std::string>(entries.begin(), entries.begin() + 2));
    EXPECT_TRUE(fs::exists(Output("c.png")));
    EXPECT_TRUE(fs::exists(Output("d.png")));
    EXPECT_FALSE(fs::exists(Output("a.png")));
    EXPECT_FALSE(fs::exists(Output("bad.png")));
    // No report, no result lines, the pop-up items as they were; the report path is the new one.
    EXPECT_FALSE(fs::exists(ReportFile()));
    EXPECT_TRUE(shell_.Files.empty());
    EXPECT_TRUE(list_.PopupItemsEnabled());
    EXPECT_EQ(reports_.WatermarkReportPath, ReportFile());
    EXPECT_FALSE(list_.Locked());

    // Run again, it begins with the failing line; once that picture is mended, it goes through.
    EXPECT_EQ(RunError(), "Gdiplus Error: UnknownImageFormat");
    EXPECT_EQ(list_.Count(), 2);
    test::SavePng(Filled(16, 16, Black), dir_ / "in" / "bad.png");
    ASSERT_TRUE(Run());
    EXPECT_TRUE(fs::exists(Output("a.png")));
    EXPECT_TRUE(fs::exists(Output("bad.png")));
    EXPECT_EQ(ReportOnDisk(), ExpectedReport(controls_.Folder, 2));
}

TEST_F(WatermarkRunTest, TheChecksShowTheirMessageAndDoNothingElse) {
    AddPictures({"a.png"});
    const std::vector<std::string> entries = list_.Lines();
    const std::string none = Utf8FromPath(dir_ / "none.png");
    struct Case {
        std::string Folder, Mark;
        std::string Message;
    };
    for (const Case& c : {
             Case{"", controls_.Mark, "保存目录不能为空，请先设置保存目录！"},
             // The folder is checked before the watermark.
             Case{"", none, "保存目录不能为空，请先设置保存目录！"},
             Case{controls_.Folder, none, "您所选择的水印图片: " + none + "不存在，请确认设置无误！"},
             // The watermark path is read trimmed, and the message shows it so.
             Case{controls_.Folder, " \t" + none + "\r\n",
                  "您所选择的水印图片: " + none + "不存在，请确认设置无误！"},
             Case{controls_.Folder, "", "您所选择的水印图片: 不存在，请确认设置无误！"},
             // A folder is no watermark picture.
             Case{controls_.Folder, Utf8FromPath(dir_ / "in"),
                  "您所选择的水印图片: " + Utf8FromPath(dir_ / "in") + "不存在，请确认设置无误！"},
         }) {
        SCOPED_TRACE(c.Folder + " | " + c.Mark);
        controls_.Folder = c.Folder;
        controls_.Mark = c.Mark;
        dialogs_.Messages.clear();
        reports_.WatermarkReportPath = "earlier";

        EXPECT_FALSE(Run());
        ASSERT_EQ(dialogs_.Messages.size(), 1u);
        EXPECT_EQ(dialogs_.Messages[0].Text, c.Message);
        EXPECT_EQ(dialogs_.Messages[0].Caption, "提示");
        EXPECT_EQ(list_.Lines(), entries);
        EXPECT_FALSE(list_.Locked());
        EXPECT_EQ(reports_.WatermarkReportPath, "earlier");
        EXPECT_FALSE(fs::exists(dir_ / "out"));
        EXPECT_EQ(pump_.Handled, 0);
    }
}

TEST_F(WatermarkRunTest, TheFolderGetsOneTrailingSeparatorAndTheReportItsTextAsRead) {
    test::SavePng(Filled(16, 16, Black), dir_ / "in" / "a.png");
    controls_.Mark = "  " + controls_.Mark + " ";  // read trimmed
    for (const std::string& folderText :
         {Utf8FromPath(dir_ / "out"), Utf8FromPath(dir_ / "out") + PathSeparator}) {
        SCOPED_TRACE(folderText);
        controls_.Folder = folderText;
        AddChosenFiles(list_, {In("a.png")}, ListMarkers());
        fs::remove_all(dir_ / "out");

        ASSERT_TRUE(Run());
        EXPECT_EQ(reports_.WatermarkReportPath, ReportFile());
        EXPECT_EQ(ReportOnDisk(), ExpectedReport(folderText, 1));
        EXPECT_TRUE(fs::exists(Output("a.png")));
    }
}

TEST_F(WatermarkRunTest, AFolderThatCannotBeMadeLeavesEverythingAsItWas) {
    AddPictures({"a.png"});
    const std::vector<std::string> entries = list_.Lines();
    controls_.Folder = Utf8FromPath(dir_ / "no" / "out");
    reports_.WatermarkReportPath = "earlier";
    try {
        Run();
        ADD_FAILURE() << "the run went on";
    } catch (const FolderError& error) {
        EXPECT_STREQ(error.what(), "Invalid filename");
    }
    EXPECT_EQ(list_.Lines(), entries);
    EXPECT_FALSE(list_.Locked());
    EXPECT_EQ(reports_.WatermarkReportPath, "earlier");
    EXPECT_TRUE(dialogs_.Messages.empty());
    EXPECT_FALSE(fs::exists(dir_ / "no"));
}

// While the window handles its messages between pictures, a second click, a drop or the user's
// edits find the list held by the run and change nothing.
TEST_F(WatermarkRunTest, NothingElseTouchesTheListWhileTheRunHoldsIt) {
    AddPictures({"a.png", "b.png", "c.png"});
    test::SavePng(Filled(16, 16, Black), dir_ / "in" / "x.png");
    bool tried = false;
    pump_.OnHandle = [&] {
        if (tried || pump_.Handled != 2) return;
        tried = true;
        const std::vector<std::string> before = list_.Lines();
        EXPECT_FALSE(Run());
        EXPECT_FALSE(AppendEntry(list_, In("x.png")));
        EXPECT_FALSE(AddChosenFiles(list_, {In("x.png")}, ListMarkers()));
        AddDroppedItems(list_, {Utf8FromPath(dir_ / "in")});
        SelectAllLines(list_);
        DeleteSelected(list_);
        ClearAll(list_);
        EXPECT_EQ(list_.Lines(), before);
        EXPECT_TRUE(list_.Locked());
    };
    ASSERT_TRUE(Run());
    EXPECT_TRUE(tried);
    EXPECT_TRUE(dialogs_.Messages.empty());
    EXPECT_FALSE(fs::exists(Output("x.png")));
    EXPECT_EQ(ReportOnDisk(), ExpectedReport(controls_.Folder, 3));
    EXPECT_EQ(list_.Lines(), ResultLines(ReportFile()));
}

TEST_F(WatermarkRunTest, AReportThatCannotBeWrittenIsTheRunsError) {
    AddPictures({"a.png"});
    fs::create_directories(dir_ / "out" / PathFromUtf8("图片说明.html"));  // a folder in the report's place
    EXPECT_THROW(Run(), FileError);
    EXPECT_TRUE(fs::exists(Output("a.png")));
    EXPECT_TRUE(list_.Empty());
    EXPECT_TRUE(shell_.Files.empty());
    EXPECT_FALSE(list_.Locked());
}

}  // namespace
}  // namespace velquo
