// The compression batch over the compress list: the click's checks and messages, the groups and
// their barrier, the list shrinking from the bottom, and the finishing steps.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <future>
#include <mutex>

#include "compress/CompressBatch.h"
#include "files/FileIo.h"
#include "files/OutputFolder.h"
#include "files/Paths.h"
#include "imaging/formats/ImageDecoder.h"
#include "imaging/formats/JpegWriter.h"
#include "lists/ImageEntry.h"
#include "lists/ListCommands.h"
#include "lists/PictureIntake.h"
#include "report/FakeServices.h"
#include "services/QueuedMainThread.h"
#include "support/CliSupport.h"
#include "support/PictureFiles.h"
#include "support/RefusingThreads.h"
#include "support/TestSupport.h"
#include "text/SiteDomain.h"

namespace velquo {
namespace {

namespace fs = std::filesystem;

// A main thread on which the test decides when each waiting hook runs: a worker whose hook is
// held back is, to the batch, a picture still being worked on.
class GatedMainThread : public MainThread {
public:
    void RunAndWait(std::function<void()> hook) override {
        std::promise<void> done;
        std::future<void> ended = done.get_future();
        {
            std::lock_guard lock(mutex_);
            waiting_.push_back({std::move(hook), std::move(done)});
        }
        queued_.notify_all();
        ended.get();
    }
    // Blocks until at least count hooks wait.
    void WaitForWaiting(size_t count) {
        std::unique_lock lock(mutex_);
        queued_.wait(lock, [&] { return waiting_.size() >= count; });
    }
    // Runs the oldest waiting hook; there must be one.
    void RunOne() {
        Task task;
        {
            std::lock_guard lock(mutex_);
            task = std::move(waiting_.front());
            waiting_.pop_front();
        }
        try {
            task.Hook();
            task.Done.set_value();
        } catch (...) {
            task.Done.set_exception(std::current_exception());
        }
    }

private:
    struct Task {
        std::function<void()> Hook;
        std::promise<void> Done;
    };
    std::mutex mutex_;
    std::condition_variable queued_;
    std::deque<Task> waiting_;
};

// Small JPEG sources p00.jpg, p01.jpg, ... in dir/in, listed as the open dialog would add them.
std::vector<std::string> MakePictures(const test::TempDir& dir, int count) {
    fs::create_directories(dir / "in");
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) {
        const fs::path path = dir / "in" / ((i < 10 ? "p0" : "p") + std::to_string(i) + ".jpg");
        WriteFileAtomically(path, EncodeJpeg(test::TestPattern(40 + i, 30, i), {90, false}));
        paths.push_back(Utf8FromPath(path));
    }
    return paths;
}

// What a window supplies, with fakes for the desktop.
struct Window {
    explicit Window(MainThread& mainThread) : services{mainThread, dialogs, shell, pump, clock} {}
    ImageList list{ListKind::Compress};
    ReportPaths reports;
    test::RecordingDialogs dialogs;
    test::RecordingShell shell;
    IdleMessagePump pump;
    test::FixedClock clock;
    BatchServices services;
    std::vector<bool> buttons;                 // every change of Button1 / Button11
    std::vector<std::pair<int, int>> started;  // (position, DoneCount when it started)
    std::vector<int> linesAfterEnd;
    std::vector<std::string> entriesAtStart;  // when set, every end must leave a top part of them

    const CompressBatch* running = nullptr;  // the batch the events report on

    BatchEvents Events() {
        BatchEvents events;
        events.ButtonsEnabled = [this](bool enabled) { buttons.push_back(enabled); };
        events.WorkerStarted = [this](int position) { started.emplace_back(position, running->DoneCount()); };
        events.WorkerEnded = [this](MyThread&) {
            linesAfterEnd.push_back(list.Count());
            if (!entriesAtStart.empty()) {
                const std::vector<std::string> top(entriesAtStart.begin(),
                                                   entriesAtStart.begin() + list.Count());
                EXPECT_EQ(list.Lines(), top);
            }
        };
        return events;
    }
};

// The window and its batch, wired as the window wires them; adjust may change the events first.
struct WindowWithBatch : Window {
    explicit WindowWithBatch(MainThread& mainThread, const std::function<void(BatchEvents&)>& adjust = {})
        : Window(mainThread), batch(list, reports, services, AdjustedEvents(adjust)) {
        running = &batch;
    }
    BatchEvents AdjustedEvents(const std::function<void(BatchEvents&)>& adjust) {
        BatchEvents events = Events();
        if (adjust) adjust(events);
        return events;
    }
    CompressBatch batch;
};

CompressControls ControlsFor(const fs::path& out) {
    CompressControls controls;
    controls.OutputFolderText = Utf8FromPath(out);
    controls.QualityText = "80";
    controls.SizeText = "50";
    return controls;
}

TEST(CompressBatch, TwelveEntriesRunAsFiveFiveTwoFromTheBottom) {
    test::TempDir dir;
    QueuedMainThread mainThread;
    WindowWithBatch window(mainThread);
    CompressBatch& batch = window.batch;
    const std::vector<std::string> pictures = MakePictures(dir, 12);
    AddChosenFiles(window.list, pictures, {});
    window.entriesAtStart = window.list.Lines();

    ASSERT_TRUE(batch.Button1Click(ControlsFor(dir / "out")));
    EXPECT_TRUE(window.list.Locked());
    EXPECT_EQ(window.list.CurrentLine(), 11);  // the last entry has the focus mark
    WaitForBatch(batch, mainThread);

    std::vector<std::pair<int, int>> expected;
    for (int p = 0; p < 12; ++p) expected.emplace_back(p, p / 5 * 5);
    EXPECT_EQ(window.started, expected);
    EXPECT_EQ(batch.TotalCount(), 12);
    EXPECT_EQ(batch.DoneCount(), 12);
    EXPECT_EQ(batch.GroupNo(), 2);
    // One line gone per ended worker, whichever it was; the last one's line leaves an empty list.
    EXPECT_EQ(window.linesAfterEnd, (std::vector<int>{11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));

    // Finished: buttons back, result lines only, report written and opened, items disabled.
    EXPECT_EQ(window.buttons, (std::vector<bool>{false, true}));
    const std::string report = Utf8FromPath(dir / "out" / PathFromUtf8("图片说明.html"));
    EXPECT_EQ(window.reports.ReportPath, report);
    EXPECT_TRUE(window.reports.WatermarkReportPath.empty());
    ASSERT_EQ(window.list.Count(), 7);
    EXPECT_EQ(window.list.Line(2), "　" + report + " (双击这里查看)");
    EXPECT_FALSE(window.list.PopupItemsEnabled());
    EXPECT_FALSE(window.list.Locked());
    EXPECT_EQ(window.shell.Files, (std::vector<std::string>{report}));
    EXPECT_TRUE(window.dialogs.Messages.empty());
    for (const std::string& picture : pictures) {
        const std::string name = fs::path(PathFromUtf8(picture)).stem().string();
        EXPECT_TRUE(fs::exists(dir / "out" / PathFromUtf8(name + "_Velquo压缩.jpg"))) << name;
    }
}

TEST(CompressBatch, ASlowPictureInAGroupHoldsBackTheNextGroup) {
    test::TempDir dir;
    GatedMainThread mainThread;
    WindowWithBatch window(mainThread);
    CompressBatch& batch = window.batch;
    AddChosenFiles(window.list, MakePictures(dir, 7), {});

    ASSERT_TRUE(batch.Button1Click(ControlsFor(dir / "out")));
    mainThread.WaitForWaiting(5);
    for (int i = 0; i < 4; ++i) mainThread.RunOne();
    // Four of five have ended; the fifth is still at work, so nothing more has started.
    EXPECT_EQ(batch.DoneCount(), 4);
    EXPECT_EQ(batch.GroupNo(), 0);
    EXPECT_EQ(window.started.size(), 5u);
    EXPECT_EQ(window.list.Count(), 3);

    // While the batch runs, the user's edits leave the list alone and no second batch starts.
    const std::vector<std::string> during = window.list.Lines();
    EXPECT_FALSE(AppendEntry(window.list, "/p/new.jpg"));
    AddDroppedItems(window.list, {"/p/dropped.jpg"});
    window.list.SetSelected(0, true);
    DeleteSelected(window.list);
    ClearAll(window.list);
    EXPECT_FALSE(batch.Button1Click(ControlsFor(dir / "out")));
    EXPECT_EQ(window.list.Lines(), during);

    mainThread.RunOne();  // the slow one ends: the next group starts from its hook
    EXPECT_EQ(batch.GroupNo(), 1);
    ASSERT_EQ(window.started.size(), 7u);
    EXPECT_EQ(window.started[5], std::make_pair(5, 5));
    EXPECT_EQ(window.started[6], std::make_pair(6, 5));

    mainThread.WaitForWaiting(2);
    mainThread.RunOne();
    mainThread.RunOne();
    EXPECT_FALSE(batch.Busy());
    EXPECT_EQ(window.list.Count(), 7);
    MyThread::WaitUntilNoneAlive();
}

// Only written pictures count; the failed ones are named with their reason, a damaged source that
// still decoded is written, counted and flagged, all in the list's order.
TEST(CompressBatch, TheReportCountsWrittenPicturesAndNamesTheOthers) {
    test::TempDir dir;
    QueuedMainThread mainThread;
    WindowWithBatch window(mainThread);
    CompressBatch& batch = window.batch;
    std::vector<std::string> sources = MakePictures(dir, 2);
    sources.insert(sources.begin() + 1, Utf8FromPath(dir / "in" / "gone.jpg"));
    sources.push_back(Utf8FromPath(dir / "in" / "notes.txt"));
    test::WriteBytes(dir / "in" / "notes.txt", {'h', 'i'});
    std::vector<uint8_t> cut = EncodeJpeg(test::TestPattern(64, 64, 9), {90, false});
    cut.resize(cut.size() / 2);
    test::WriteBytes(dir / "in" / "cut.jpg", cut);
    sources.push_back(Utf8FromPath(dir / "in" / "cut.jpg"));
    AddChosenFiles(window.list, sources, {});

    ASSERT_TRUE(batch.Button1Click(ControlsFor(dir / "out")));
    WaitForBatch(batch, mainThread);
    const std::string report = test::DecodedReport(dir / "out");
    EXPECT_NE(report.find(
                  "<b>Velquo恭喜您，共3张图片处理成功！</b>\r\n<br/>\r\n<b>共2张图片未能处理：</b><br/>\r\n" +
                  sources[1] + "　找不到文件 (FileNotFound)<br/>\r\n" + sources[3] +
                  "　无法识别的图片格式 (UnknownImageFormat)<br/>\r\n<br/>\r\n" + sources[4] +
                  "　图片已损坏，已尽量处理<br/>\r\n"),
              std::string::npos)
        << report;
    EXPECT_TRUE(fs::exists(dir / "out" / PathFromUtf8("cut_Velquo压缩.jpg")));
    ASSERT_EQ(window.list.Count(), 8);
    EXPECT_EQ(window.list.Line(2), "⊕2张图片未能处理，详情请查看日志文件！");
    ASSERT_EQ(batch.Outcome().Failed.size(), 2u);
    EXPECT_EQ(batch.Outcome().Failed[0].SourcePath, sources[1]);
    EXPECT_EQ(batch.Outcome().Damaged, (std::vector<std::string>{sources[4]}));
}

// Outputs of one batch never land on each other nor on a source: names are claimed from the top
// of the list, so the later one is numbered, although the workers start from the bottom. Old
// outputs that are no source are replaced.
TEST(CompressBatch, SameOutputNamesAreNumberedInListOrderAndSourcesKept) {
    test::TempDir dir;
    fs::create_directories(dir / "one");
    fs::create_directories(dir / "two");
    const auto picture = [&](const fs::path& path, int width) {
        WriteFileAtomically(path, EncodeJpeg(test::TestPattern(width, 30, width), {90, false}));
        return Utf8FromPath(path);
    };
    const std::vector<std::string> sources = {
        picture(dir / "one" / "a.jpg", 40),
        picture(dir / "two" / "a.jpg", 60),
        Utf8FromPath(dir / "two" / "a.bmp"),
        picture(dir / "two" / PathFromUtf8("a_Velquo压缩.jpg"), 80),
    };
    test::SaveBmp(Raster(8, 8, 0xFF000000u), PathFromUtf8(sources[2]));
    test::WriteBytes(dir / "two" / PathFromUtf8("old_Velquo压缩.jpg"), {'o', 'l', 'd'});
    const std::string old = Utf8FromPath(dir / "two" / "old.jpg");
    fs::copy_file(PathFromUtf8(sources[0]), PathFromUtf8(old));
    std::vector<std::vector<uint8_t>> before;
    for (const std::string& source : sources) before.push_back(test::ReadBytes(PathFromUtf8(source)));

    QueuedMainThread mainThread;
    WindowWithBatch window(mainThread);
    std::vector<std::string> listed = sources;
    listed.push_back(old);
    AddChosenFiles(window.list, listed, {});
    ASSERT_TRUE(window.batch.Button1Click(ControlsFor(dir / "two")));
    WaitForBatch(window.batch, mainThread);

    for (size_t i = 0; i < sources.size(); ++i)
        EXPECT_EQ(test::ReadBytes(PathFromUtf8(sources[i])), before[i]) << sources[i];
    EXPECT_TRUE(window.batch.Outcome().Failed.empty());
    EXPECT_NE(test::ReadBytes(dir / "two" / PathFromUtf8("old_Velquo压缩.jpg")).size(), 3u);
    // From the top, a_Velquo压缩.jpg being a source: one/a.jpg, two/a.jpg, a.bmp, a_Velquo压缩.jpg.
    const struct {
        const char* name;
        int width;
    } outputs[] = {{"a_Velquo压缩 (2).jpg", 20},
                   {"a_Velquo压缩 (3).jpg", 30},
                   {"a_Velquo压缩 (4).jpg", 4},
                   {"a_Velquo压缩_Velquo压缩.jpg", 40}};
    for (const auto& output : outputs)
        EXPECT_EQ(LoadImageFile(dir / "two" / PathFromUtf8(output.name)).Width, output.width) << output.name;
    EXPECT_FALSE(fs::exists(dir / "two" / PathFromUtf8("a_Velquo压缩 (5).jpg")));
    EXPECT_NE(test::DecodedReport(dir / "two").find("共5张图片处理成功"), std::string::npos);
}

// A file listed twice keeps both its lines and both count, but only the worker of its first line
// writes: one output, never written over itself by two workers.
TEST(CompressBatch, AFileListedTwiceIsWrittenOnce) {
    test::TempDir dir;
    fs::create_directories(dir / "in");
    std::vector<std::string> listed;
    for (const char* name : {"a.jpg", "b.jpg"}) {
        WriteFileAtomically(dir / "in" / name, EncodeJpeg(test::TestPattern(40, 30, 1), {90, false}));
        listed.push_back(Utf8FromPath(dir / "in" / name));
    }
    listed.push_back(Utf8FromPath(dir / "in" / "." / "a.jpg"));
    listed.push_back(listed[0]);

    QueuedMainThread mainThread;
    std::vector<std::pair<std::string, bool>> ended;  // the output and whether it was written
    WindowWithBatch window(mainThread, [&](BatchEvents& events) {
        events.WorkerEnded = [&](MyThread& worker) {
            EXPECT_FALSE(worker.Failed()) << worker.FatalError();
            ended.emplace_back(Utf8FromPath(PathFromUtf8(worker.OutputPath()).filename()),
                               !worker.Job().Repeat);
        };
    });
    AddChosenFiles(window.list, listed, {});
    ASSERT_TRUE(window.batch.Button1Click(ControlsFor(dir / "out")));
    WaitForBatch(window.batch, mainThread);

    std::sort(ended.begin(), ended.end());
    EXPECT_EQ(ended, (std::vector<std::pair<std::string, bool>>{{"a_Velquo压缩.jpg", false},
                                                                {"a_Velquo压缩.jpg", false},
                                                                {"a_Velquo压缩.jpg", true},
                                                                {"b_Velquo压缩.jpg", true}}));
    EXPECT_EQ(test::FileNames(dir / "out"),
              (std::set<std::string>{"a_Velquo压缩.jpg", "b_Velquo压缩.jpg", "图片说明.html"}));
    EXPECT_NE(test::DecodedReport(dir / "out").find("共4张图片处理成功"), std::string::npos);
}

// A repeated line fares as its first line did: a file that fails fails under both its lines, and
// neither counts as written.
TEST(CompressBatch, AFileListedTwiceThatFailsFailsUnderBothLines) {
    test::TempDir dir;
    fs::create_directories(dir / "in");
    WriteFileAtomically(dir / "in" / "good.jpg", EncodeJpeg(test::TestPattern(40, 30, 1), {90, false}));
    test::WriteBytes(dir / "in" / "bad.jpg", {'t', 'e', 'x', 't'});
    const std::vector<std::string> listed = {Utf8FromPath(dir / "in" / "bad.jpg"),
                                             Utf8FromPath(dir / "in" / "good.jpg"),
                                             Utf8FromPath(dir / "in" / "." / "bad.jpg")};

    QueuedMainThread mainThread;
    WindowWithBatch window(mainThread);
    AddChosenFiles(window.list, listed, {});
    ASSERT_TRUE(window.batch.Button1Click(ControlsFor(dir / "out")));
    WaitForBatch(window.batch, mainThread);

    std::vector<std::string> failed;
    for (const PictureFailure& failure : window.batch.Outcome().Failed) failed.push_back(failure.SourcePath);
    EXPECT_EQ(failed, (std::vector<std::string>{listed[0], listed[2]}));
    const std::string report = test::DecodedReport(dir / "out");
    EXPECT_NE(report.find("共1张图片处理成功"), std::string::npos) << report;
}

// Threads refused in the first group, in a later one, and for a whole group: each such picture
// fails with the system's reason, and the batch still ends, reports and lets the list go.
TEST(CompressBatch, PicturesWhoseThreadIsRefusedFailAndTheBatchEnds) {
    const struct {
        std::string what;
        std::set<int> refused;
    } cases[] = {
        {"the third", {3}},
        {"one in the second group", {7}},
        {"the whole second group", {6, 7, 8, 9, 10}},
        {"every one", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        QueuedMainThread mainThread;
        std::vector<std::string> failures;
        WindowWithBatch window(mainThread, [&](BatchEvents& events) {
            events.WorkerEnded = [&](MyThread& worker) {
                if (worker.Failed()) failures.push_back(worker.FatalError());
            };
        });
        AddChosenFiles(window.list, MakePictures(dir, 12), {});
        {
            test::RefusingThreads threads(c.refused);
            ASSERT_TRUE(window.batch.Button1Click(ControlsFor(dir / "out")));
            WaitForBatch(window.batch, mainThread);
        }
        EXPECT_EQ(window.batch.DoneCount(), 12);
        EXPECT_FALSE(window.list.Locked());
        EXPECT_EQ(window.buttons, (std::vector<bool>{false, true}));
        ASSERT_EQ(failures.size(), c.refused.size());
        for (const std::string& reason : failures)
            EXPECT_EQ(reason, std::system_error(test::RefusingThreads::RefusalCode()).what());
        EXPECT_TRUE(fs::exists(dir / "out" / PathFromUtf8("图片说明.html")));
        EXPECT_EQ(std::distance(fs::directory_iterator(dir / "out"), fs::directory_iterator()),
                  static_cast<long>(12 - c.refused.size() + 1));
    }
}

TEST(CompressBatch, ListsWithoutFilesGetTheEmptyListMessage) {
    const struct {
        std::string what;
        std::vector<std::string> lines;
    } cases[] = {
        {"empty", {}},
        {"a link line", {"001. /p/a.jpg", "　访问 " + std::string(SiteDomain)}},
        {"a path holding 压缩完毕", {"001. /p/a.jpg", "002. /p/压缩完毕/b.jpg"}},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        QueuedMainThread mainThread;
        WindowWithBatch window(mainThread);
        CompressBatch& batch = window.batch;
        for (const std::string& line : c.lines) window.list.Append(line);

        EXPECT_FALSE(batch.Button1Click(ControlsFor(dir / "out"))) << c.what;
        EXPECT_TRUE(window.list.Empty()) << c.what;  // cleared whole, entries included
        ASSERT_EQ(window.dialogs.Messages.size(), 1u);
        EXPECT_EQ(window.dialogs.Messages[0].Text, "请先点击“浏览”选择图片！。");
        EXPECT_EQ(window.dialogs.Messages[0].Caption, "提示");
        EXPECT_FALSE(fs::exists(dir / "out"));
        EXPECT_TRUE(window.buttons.empty());
        EXPECT_FALSE(window.list.Locked());
    }
}

TEST(CompressBatch, TheOutputFolderIsCreatedOneLevelDeep) {
    test::TempDir dir;
    QueuedMainThread mainThread;
    WindowWithBatch window(mainThread);
    CompressBatch& batch = window.batch;
    AddChosenFiles(window.list, MakePictures(dir, 1), {});
    window.reports.ReportPath = "/earlier/图片说明.html";

    // A missing parent: the general error report, nothing started.
    try {
        batch.Button1Click(ControlsFor(dir / "no" / "out"));
        ADD_FAILURE() << "no error";
    } catch (const FolderError& error) {
        EXPECT_STREQ(error.what(), "Invalid filename");
    }
    EXPECT_EQ(window.list.Count(), 1);
    EXPECT_FALSE(window.list.Locked());
    EXPECT_TRUE(window.buttons.empty());
    EXPECT_EQ(window.reports.ReportPath, "/earlier/图片说明.html");

    // Blanks around the folder text are not part of it; the pictures go where the folder was made.
    CompressControls controls = ControlsFor(dir / "out");
    controls.OutputFolderText = "  " + controls.OutputFolderText + " \t";
    ASSERT_TRUE(batch.Button1Click(controls));
    WaitForBatch(batch, mainThread);
    EXPECT_TRUE(fs::exists(dir / "out" / PathFromUtf8("p00_Velquo压缩.jpg")));
    EXPECT_EQ(window.reports.ReportPath, Utf8FromPath(dir / "out" / PathFromUtf8("图片说明.html")));
    EXPECT_EQ(batch.Settings().OutputFolder, Utf8FromPath(dir / "out"));
}

TEST(CompressBatch, AReportThatCannotBeWrittenStillReleasesTheList) {
    test::TempDir dir;
    QueuedMainThread mainThread;
    std::vector<bool> lockedWhenTold;
    WindowWithBatch window(mainThread, [&](BatchEvents& events) {
        // Runs only when the batch finishes, long after window is built.
        events.FinishFailed = [&](std::exception_ptr) { lockedWhenTold.push_back(window.list.Locked()); };
    });
    CompressBatch& batch = window.batch;
    AddChosenFiles(window.list, MakePictures(dir, 2), {});
    fs::create_directories(dir / "out" / PathFromUtf8("图片说明.html"));  // a folder where the report goes

    ASSERT_TRUE(batch.Button1Click(ControlsFor(dir / "out")));
    WaitForBatch(batch, mainThread);
    ASSERT_TRUE(batch.FinishError());
    EXPECT_THROW(std::rethrow_exception(batch.FinishError()), FileError);
    EXPECT_EQ(lockedWhenTold, (std::vector<bool>{true}));  // told once, before the list is let go
    EXPECT_FALSE(window.list.Locked());
    EXPECT_TRUE(window.list.Empty());
    EXPECT_TRUE(window.shell.Files.empty());
    EXPECT_EQ(window.buttons, (std::vector<bool>{false, true}));
}

TEST(BatchSettings, ReadOnceFromTheControls) {
    const struct {
        std::string quality, size;
        int unit;
        int32_t jpegQuality, sizeValue;
        Sizing sizeMode;
    } cases[] = {
        {"", "", 0, 90, 50, Sizing::Percent},
        {"abc", "x1", 1, 90, 50, Sizing::LongerSide},
        {" 75 ", " 640", 1, 75, 640, Sizing::LongerSide},
        {"-3", "+20", 0, -3, 20, Sizing::Percent},
        {"99999999999", "0", 0, 90, 0, Sizing::Percent},
    };
    for (const auto& c : cases) {
        const BatchSettings settings = ReadBatchSettings({" /out ", c.quality, c.unit, c.size});
        EXPECT_EQ(settings.JpegQuality, c.jpegQuality) << c.quality;
        EXPECT_EQ(settings.SizeValue, c.sizeValue) << c.size;
        EXPECT_EQ(settings.SizeMode, c.sizeMode);
        EXPECT_EQ(settings.OutputFolder, "/out");
        EXPECT_EQ(settings.OutputDir, std::string("/out") + PathSeparator);
    }
}

}  // namespace
}  // namespace velquo
