#pragma once
// Compression workers as one continuous pool (WorkerPool): the command line's way to run a batch.
// Unlike the window's groups of five, a finished picture's place goes to the next one at once;
// the turns still go costliest first within the decoders' memory allowance. A worker that gets no
// thread is a failed picture with that reason, told like any other ended worker.

#include <atomic>
#include <memory>
#include <vector>

#include "compress/BatchWorkers.h"
#include "compress/CompressJob.h"
#include "compress/WorkerPool.h"
#include "services/MainThread.h"

namespace velquo {

class ContinuousWorkers : public BatchWorkers {
public:
    // jobs: the number at work at once. stopRequested, when given, is read before every start: once
    // it holds true no other worker starts (a signal's handler may set it from any thread).
    ContinuousWorkers(std::vector<CompressJob> jobsTopDown, MainThread& mainThread, WorkerEnded onEnded,
                      int jobs, const std::atomic<bool>* stopRequested = nullptr);
    ContinuousWorkers(const ContinuousWorkers&) = delete;
    ContinuousWorkers& operator=(const ContinuousWorkers&) = delete;

    void SetWorkerStarting(WorkerStarting onStarting) override { onStarting_ = std::move(onStarting); }
    void Start() override;
    void StopNewGroups() override;

    int TotalCount() const override { return static_cast<int>(jobs_.size()); }
    int DoneCount() const override { return pool_ ? pool_->DoneCount() : 0; }
    int GroupNo() const override { return 0; }

private:
    const CompressJob& JobAt(int position) const;
    void StartWorker(int position, CoreTurn turn);
    void WorkerDone(MyThread& worker);
    bool StopRequested() const;

    std::vector<CompressJob> jobs_;
    MainThread& mainThread_;
    WorkerEnded onEnded_;
    WorkerStarting onStarting_;
    int jobsAtWork_;
    const std::atomic<bool>* stopRequested_;
    std::vector<uint64_t> memoryOf_;
    std::unique_ptr<WorkerPool> pool_;
};

// The number of pictures at work at once when none is asked for: one per core this process may
// use (its processor affinity and its container's CPU limit count, where the system tells them).
int DefaultJobs();

}  // namespace velquo
