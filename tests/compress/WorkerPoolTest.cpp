// The continuous pool: how many work at once, who goes next, a worker that gets no thread, and a
// stop; then a real compression batch run through it.

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <set>
#include <stdexcept>
#include <system_error>

#include "compress/CompressBatch.h"
#include "compress/ContinuousWorkers.h"
#include "compress/WorkerPool.h"
#include "files/FileIo.h"
#include "files/Paths.h"
#include "imaging/formats/JpegWriter.h"
#include "lists/PictureIntake.h"
#include "report/FakeServices.h"
#include "services/QueuedMainThread.h"
#include "support/TestSupport.h"

namespace velquo {
namespace {

namespace fs = std::filesystem;

// A pool whose workers are entries in a list until the test ends them, one at a time, on this
// thread as their hooks would.
struct ManualPool {
    std::map<int, CoreTurn> atWork;
    std::vector<int> started;
    std::vector<std::pair<int, std::string>> noThread;
    std::set<int> failToStart;
    std::unique_ptr<WorkerPool> pool;

    ManualPool(const std::vector<CoreTurns::Need>& needs, int jobs) {
        pool = std::make_unique<WorkerPool>(
            needs, jobs,
            [this](int index, CoreTurn turn) {
                if (failToStart.count(index))
                    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
                started.push_back(index);
                atWork.emplace(index, std::move(turn));
            },
            [this](int index, const std::string& reason) { noThread.emplace_back(index, reason); });
    }
    void End(int index) {
        const auto worker = atWork.find(index);
        ASSERT_NE(worker, atWork.end()) << "worker " << index << " is not at work";
        worker->second.Release();
        atWork.erase(worker);
        pool->CountEnded();
        pool->StartGranted();
    }
};

TEST(WorkerPool, KeepsJobsAtWorkAndGivesAFreedPlaceToTheCostliestWaiting) {
    ManualPool manual({{10, 0}, {50, 0}, {30, 0}, {40, 0}, {20, 0}}, 2);
    manual.pool->Start();
    EXPECT_EQ(manual.started, (std::vector<int>{1, 3}));
    // No group: the moment one ends, the next starts, while the other is still at work.
    manual.End(3);
    EXPECT_EQ(manual.started, (std::vector<int>{1, 3, 2}));
    manual.End(2);
    manual.End(1);
    EXPECT_EQ(manual.started, (std::vector<int>{1, 3, 2, 4, 0}));
    EXPECT_EQ(manual.atWork.size(), 2u);
    manual.End(4);
    manual.End(0);
    EXPECT_TRUE(manual.pool->Finished());
    EXPECT_EQ(manual.pool->DoneCount(), 5);
}

TEST(WorkerPool, LargeDecodesDoNotRunBesideEachOtherBeyondTheAllowance) {
    const uint64_t big = WorkerPool::MemoryAllowance * 3 / 4;
    ManualPool manual({{90, big}, {80, big}, {10, 0}, {5, 0}}, 3);
    manual.pool->Start();
    // The second large one waits; the small ones fill the places beside the first.
    EXPECT_EQ(manual.started, (std::vector<int>{0, 2, 3}));
    manual.End(2);
    EXPECT_EQ(manual.started.size(), 3u);
    manual.End(0);
    EXPECT_EQ(manual.started, (std::vector<int>{0, 2, 3, 1}));
}

TEST(WorkerPool, AWorkerWithoutAThreadIsAFailureAndTheRestGoOn) {
    ManualPool manual({{5, 0}, {4, 0}, {3, 0}, {2, 0}}, 2);
    manual.failToStart = {0, 2};
    manual.pool->Start();
    // 0's place went at once to 2, which failed too, and then to 3: two at work, no hang.
    ASSERT_EQ(manual.noThread.size(), 2u);
    EXPECT_EQ(manual.noThread[0].first, 0);
    EXPECT_EQ(manual.noThread[1].first, 2);
    EXPECT_NE(manual.noThread[0].second.find("no thread could be started"), std::string::npos);
    EXPECT_NE(manual.noThread[0].second.find("unavailable"), std::string::npos) << manual.noThread[0].second;
    EXPECT_EQ(manual.started, (std::vector<int>{1, 3}));
    EXPECT_EQ(manual.pool->DoneCount(), 2);
    manual.End(1);
    manual.End(3);
    EXPECT_TRUE(manual.pool->Finished());
}

TEST(WorkerPool, AfterStopNoWorkerStarts) {
    ManualPool manual({{5, 0}, {4, 0}, {3, 0}}, 1);
    manual.pool->Start();
    manual.pool->Stop();
    manual.End(0);
    EXPECT_EQ(manual.started, (std::vector<int>{0}));
    EXPECT_FALSE(manual.pool->Finished());
}

TEST(ContinuousWorkers, ABatchOnThePoolWritesEveryPictureWhereItsFolderSays) {
    test::TempDir dir;
    ImageList list(ListKind::Compress);
    std::vector<std::string> sources;
    for (int i = 0; i < 9; ++i) {
        const fs::path source = dir / ("p" + std::to_string(i) + ".jpg");
        WriteFileAtomically(source, EncodeJpeg(test::TestPattern(60 + 13 * i, 40, i), {90, false}));
        sources.push_back(source.string());
    }
    AddChosenFiles(list, sources, {});
    fs::create_directories(dir / "odd");

    QueuedMainThread mainThread;
    ReportPaths reports;
    test::RecordingDialogs dialogs;
    test::RecordingShell shell;
    test::RecordingPump pump;
    test::FixedClock clock;
    int ended = 0;
    BatchEvents events;
    events.WorkerEnded = [&](MyThread& worker) {
        ++ended;
        EXPECT_FALSE(worker.Failed()) << worker.FatalError();
    };
    CompressBatch batch(list, reports, BatchServices{mainThread, dialogs, shell, pump, clock}, events);
    ContinuousBatch pool;
    pool.Jobs = 3;
    // p1.jpg, p3.jpg, … go to a folder of their own.
    pool.OutputDirOf = [&](const std::string& source) {
        const bool odd = (source[source.size() - 5] - '0') % 2 == 1;
        return (odd ? dir / "odd" : dir / "out").string() + "/";
    };
    pool.WriteReport = false;
    batch.RunAsContinuousPool(pool);
    CompressControls controls{(dir / "out").string(), "90", 0, "50"};
    ASSERT_TRUE(batch.Button1Click(controls));
    WaitForBatch(batch, mainThread);

    EXPECT_EQ(ended, 9);
    EXPECT_TRUE(list.Empty());
    EXPECT_FALSE(fs::exists(dir / "out" / PathFromUtf8("图片说明.html")));
    for (int i = 0; i < 9; ++i) {
        const fs::path folder = i % 2 ? dir / "odd" : dir / "out";
        EXPECT_TRUE(fs::exists(folder / PathFromUtf8("p" + std::to_string(i) + "_Velquo压缩.jpg"))) << i;
    }
}

TEST(ContinuousWorkers, AStopRequestLetsTheWorkersAtWorkEndAndStartsNoOther) {
    test::TempDir dir;
    fs::create_directories(dir / "out");
    std::vector<CompressJob> jobs;
    for (int i = 0; i < 8; ++i) {
        const fs::path source = dir / ("s" + std::to_string(i) + ".jpg");
        WriteFileAtomically(source, EncodeJpeg(test::TestPattern(300, 200, i), {90, false}));
        jobs.push_back({source.string(), (dir / "out").string() + "/", 90, Sizing::Percent, 50, {}, false});
    }
    QueuedMainThread mainThread;
    std::atomic<bool> stop{false};
    int ended = 0;
    ContinuousWorkers workers(
        jobs, mainThread,
        [&](MyThread&) {
            ++ended;
            stop = true;
        },
        2, &stop);
    workers.Start();
    while (MyThread::AliveCount() > 0) mainThread.WaitAndProcess();
    MyThread::WaitUntilNoneAlive();
    EXPECT_EQ(ended, 2);  // the two at work when the first ended
    EXPECT_EQ(workers.DoneCount(), 2);
    EXPECT_FALSE(workers.Finished());
}

}  // namespace
}  // namespace velquo
