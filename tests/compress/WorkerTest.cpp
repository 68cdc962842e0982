#include <gtest/gtest.h>

#include <map>
#include <set>
#include <thread>

#include "compress/GroupedWorkers.h"
#include "compress/OutputName.h"
#include "files/FileIo.h"
#include "files/Paths.h"
#include "imaging/formats/JpegWriter.h"
#include "services/QueuedMainThread.h"
#include "support/TestSupport.h"

namespace velquo {
namespace {

namespace fs = std::filesystem;

// A folder of small JPEG sources named p00.jpg, p01.jpg, ...
std::vector<CompressJob> MakeJobs(const test::TempDir& dir, int count) {
    fs::create_directory(dir / "out");
    std::vector<CompressJob> jobs;
    for (int i = 0; i < count; ++i) {
        const std::string name = (i < 10 ? "p0" : "p") + std::to_string(i) + ".jpg";
        WriteFileAtomically(dir / name, EncodeJpeg(test::TestPattern(120 + i, 90, i), {90, false}));
        jobs.push_back({(dir / name).string(), (dir / "out").string() + "/", 80, Sizing::Percent, 50, {}});
    }
    return jobs;
}

TEST(GroupedWorkers, RunsGroupsOfFiveFromTheBottomWithABarrier) {
    test::TempDir dir;
    const std::vector<CompressJob> jobs = MakeJobs(dir, 12);
    QueuedMainThread mainThread;
    const auto mainId = std::this_thread::get_id();
    std::vector<std::string> endedInOrder;
    std::map<std::string, int> hookRuns;
    int mostAlive = 0;
    RunGroupedToEnd(jobs, mainThread, [&](MyThread& worker) {
        EXPECT_EQ(std::this_thread::get_id(), mainId);
        EXPECT_FALSE(worker.Failed()) << worker.FatalError();
        // The worker waits for its hook: its picture is complete by now.
        EXPECT_TRUE(fs::exists(PathFromUtf8(worker.OutputPath())));
        mostAlive = std::max(mostAlive, MyThread::AliveCount() + 1);  // this one included
        endedInOrder.push_back(worker.Job().SourcePath);
        ++hookRuns[worker.Job().SourcePath];
    });
    EXPECT_EQ(MyThread::AliveCount(), 0);
    EXPECT_LE(mostAlive, 5);
    ASSERT_EQ(endedInOrder.size(), 12u);
    for (const auto& [source, runs] : hookRuns) EXPECT_EQ(runs, 1) << source;

    // Position p is the job at index 11 - p; groups are positions 0-4, 5-9, 10-11, and no worker
    // of a group ends before every worker of the group before it has.
    auto positionsOf = [&](size_t from, size_t to) {
        std::set<int> positions;
        for (size_t i = from; i < to; ++i)
            for (int index = 0; index < 12; ++index)
                if (jobs[static_cast<size_t>(index)].SourcePath == endedInOrder[i])
                    positions.insert(11 - index);
        return positions;
    };
    EXPECT_EQ(positionsOf(0, 5), (std::set<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(positionsOf(5, 10), (std::set<int>{5, 6, 7, 8, 9}));
    EXPECT_EQ(positionsOf(10, 12), (std::set<int>{10, 11}));
}

TEST(GroupedWorkers, AFailedPictureCountsAsDoneAndTheOthersGoOn) {
    test::TempDir dir;
    std::vector<CompressJob> jobs = MakeJobs(dir, 6);
    jobs[2].SourcePath = (dir / "vanished.jpg").string();
    jobs[4].SizeMode = Sizing::LongerSide;
    jobs[4].SizeValue = 0;  // division by zero
    QueuedMainThread mainThread;
    std::map<std::string, std::string> failures;
    int ended = 0;
    RunGroupedToEnd(jobs, mainThread, [&](MyThread& worker) {
        ++ended;
        if (worker.Failed())
            failures[fs::path(worker.Job().SourcePath).filename().string()] = worker.FatalError();
    });
    EXPECT_EQ(ended, 6);
    EXPECT_EQ(failures, (std::map<std::string, std::string>{{"vanished.jpg", "Gdiplus Error: FileNotFound"},
                                                            {"p04.jpg", "Floating point division by zero"}}));
    for (size_t i : {0u, 1u, 3u, 5u})
        EXPECT_TRUE(fs::exists(PathFromUtf8(CompressOutputPath(jobs[i].SourcePath, jobs[i].OutputDir))));
    EXPECT_FALSE(fs::exists(PathFromUtf8(CompressOutputPath(jobs[4].SourcePath, jobs[4].OutputDir))));
}

TEST(GroupedWorkers, NoJobsFinishAtOnce) {
    QueuedMainThread mainThread;
    int ended = 0;
    RunGroupedToEnd({}, mainThread, [&](MyThread&) { ++ended; });
    EXPECT_EQ(ended, 0);
}

TEST(QueuedMainThread, RunsHooksOnTheMainThreadAndHandsBackTheirErrors) {
    QueuedMainThread mainThread;
    const auto mainId = std::this_thread::get_id();
    std::thread::id ranOn;
    bool workerSawError = false;
    std::thread worker([&] {
        mainThread.RunAndWait([&] { ranOn = std::this_thread::get_id(); });
        try {
            mainThread.RunAndWait([] { throw std::runtime_error("hook failed"); });
        } catch (const std::runtime_error&) {
            workerSawError = true;
        }
    });
    int ran = 0;
    while (ran < 2) ran += mainThread.WaitAndProcess();
    worker.join();
    EXPECT_EQ(ranOn, mainId);
    EXPECT_TRUE(workerSawError);
    bool direct = false;
    mainThread.RunAndWait([&] { direct = true; });  // on the main thread itself: at once
    EXPECT_TRUE(direct);
}

}  // namespace
}  // namespace velquo
