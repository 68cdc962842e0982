#include "compress/ContinuousWorkers.h"

#include <algorithm>

#include "compress/AllowedProcessors.h"
#include "compress/WorkEstimate.h"
#include "compress/WorkerMemory.h"

namespace velquo {

ContinuousWorkers::ContinuousWorkers(std::vector<CompressJob> jobsTopDown, MainThread& mainThread,
                                     WorkerEnded onEnded, int jobs, const std::atomic<bool>* stopRequested)
    : jobs_(std::move(jobsTopDown)),
      mainThread_(mainThread),
      onEnded_(std::move(onEnded)),
      jobsAtWork_(jobs),
      stopRequested_(stopRequested) {}

void ContinuousWorkers::Start() {
    std::vector<CoreTurns::Need> needs;
    needs.reserve(jobs_.size());
    memoryOf_.clear();
    for (int p = 0; p < TotalCount(); ++p) {
        const SourceEstimate estimate = EstimateSource(JobAt(p).SourcePath);
        needs.push_back({estimate.Work, estimate.WholePictureBytes});
        memoryOf_.push_back(estimate.WholePictureBytes);
    }
    pool_ = std::make_unique<WorkerPool>(
        needs, jobsAtWork_, [this](int position, CoreTurn turn) { StartWorker(position, std::move(turn)); },
        nullptr);
    if (StopRequested()) pool_->Stop();
    pool_->Start();
}

void ContinuousWorkers::StopNewGroups() {
    if (pool_) pool_->Stop();
}

bool ContinuousWorkers::StopRequested() const {
    return stopRequested_ != nullptr && stopRequested_->load();
}

const CompressJob& ContinuousWorkers::JobAt(int position) const {
    return jobs_[static_cast<size_t>(TotalCount() - 1 - position)];
}

void ContinuousWorkers::StartWorker(int position, CoreTurn turn) {
    // Memory the arena kept from earlier pictures goes back first when it would not fit beside this
    // one's large buffers.
    PrepareWorkerMemory(memoryOf_[static_cast<size_t>(position)]);
    if (onStarting_) onStarting_(position);
    MyThread::CreateOrFail(
        JobAt(position), [this](MyThread& worker) { WorkerDone(worker); }, mainThread_, std::move(turn));
}

void ContinuousWorkers::WorkerDone(MyThread& worker) {
    pool_->CountEnded();
    if (onEnded_) onEnded_(worker);
    if (StopRequested()) pool_->Stop();
    pool_->StartGranted();
}

int DefaultJobs() {
    int jobs = CoreTurns::MachineCores();
    // A scheduler that gives this process fewer cores than the machine has says so here; more
    // workers than that would only queue for the same cores and add to the peak memory.
    if (const int allowed = AllowedProcessors(); allowed > 0) jobs = std::min(jobs, allowed);
    return std::max(jobs, 1);
}

}  // namespace velquo
