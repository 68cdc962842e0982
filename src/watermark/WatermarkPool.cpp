#include "watermark/WatermarkPool.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "compress/FailureOf.h"
#include "compress/WorkEstimate.h"
#include "compress/WorkerPool.h"
#include "services/QueuedMainThread.h"

namespace velquo {

namespace {

// Threads that have not ended yet; shared with them, so the last one can still touch it after the
// run has returned.
struct LiveThreads {
    std::mutex mutex;
    std::condition_variable ended;
    int count = 0;
};

WatermarkOutcome WatermarkOne(int index, const WatermarkItem& item, WatermarkSettings settings) {
    WatermarkOutcome outcome;
    outcome.Index = index;
    settings.OutputFolder = item.OutputFolder;
    const auto start = std::chrono::steady_clock::now();
    try {
        DecodeNotes notes;
        outcome.OutputPath = WatermarkPicture(item.Source, settings, item.OutputPath, &notes);
        outcome.Damaged = notes.Damaged;
    } catch (...) {
        outcome.Failed = true;
        outcome.Failure = FailureOf(item.Source, std::current_exception());
    }
    outcome.Milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return outcome;
}

}  // namespace

void RunWatermarkPool(const std::vector<WatermarkItem>& items, const WatermarkSettings& settings, int jobs,
                      QueuedMainThread& mainThread,
                      const std::function<void(const WatermarkOutcome&)>& onEnded,
                      const std::atomic<bool>* stopRequested) {
    // The pool's picture p is item count - 1 - p: among pictures of equal cost the run goes from the
    // last up, as the window's run takes its list.
    const int count = static_cast<int>(items.size());
    const auto itemAt = [&](int position) { return count - 1 - position; };
    std::vector<CoreTurns::Need> needs;
    needs.reserve(items.size());
    for (int p = 0; p < count; ++p) {
        const SourceEstimate estimate = EstimateSource(items[static_cast<size_t>(itemAt(p))].Source);
        needs.push_back({estimate.Work, estimate.WholePictureBytes});
    }
    auto threads = std::make_shared<LiveThreads>();
    int running = 0;  // started and their hook not yet run; main thread only
    std::unique_ptr<WorkerPool> pool;

    const auto ended = [&](const WatermarkOutcome& outcome) {
        --running;
        pool->CountEnded();
        onEnded(outcome);
        if (stopRequested != nullptr && stopRequested->load()) pool->Stop();
        pool->StartGranted();
    };
    const auto start = [&](int position, CoreTurn turn) {
        const int index = itemAt(position);
        {
            std::lock_guard lock(threads->mutex);
            ++threads->count;
        }
        ++running;
        try {
            std::thread([&, threads, index, turn = std::move(turn)]() mutable {
                const WatermarkOutcome outcome =
                    WatermarkOne(index, items[static_cast<size_t>(index)], settings);
                turn.Release();
                try {
                    mainThread.RunAndWait([&] { ended(outcome); });
                } catch (...) {
                    // The hook's own failure is the main thread's business; the worker just ends.
                }
                std::lock_guard lock(threads->mutex);
                --threads->count;
                threads->ended.notify_all();
            }).detach();
        } catch (...) {
            --running;
            std::lock_guard lock(threads->mutex);
            --threads->count;
            throw;
        }
    };
    const auto noThread = [&](int position, const std::string& reason) {
        WatermarkOutcome outcome;
        outcome.Index = itemAt(position);
        outcome.Failed = true;
        outcome.Failure = {items[static_cast<size_t>(outcome.Index)].Source, Status::GenericError, 0, reason};
        onEnded(outcome);
    };

    pool = std::make_unique<WorkerPool>(needs, jobs, start, noThread);
    if (stopRequested != nullptr && stopRequested->load()) pool->Stop();
    pool->Start();
    while (running > 0) mainThread.WaitAndProcess();
    std::unique_lock lock(threads->mutex);
    threads->ended.wait(lock, [&] { return threads->count == 0; });
}

}  // namespace velquo
