#include "compress/ContinuousWorkers.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

#ifdef __linux__
#include <sched.h>
#endif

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

namespace {

#ifdef __linux__
// The processors this process may run on (taskset, Slurm's and other schedulers' cpusets).
int AllowedProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 0;
    return CPU_COUNT(&set);
}

// The processors' worth of time a cgroup v2 CPU limit allows (a container's limit), or 0 for none.
int CpuQuota() {
    std::ifstream in("/sys/fs/cgroup/cpu.max");
    std::string quota;
    long long period = 0;
    if (!(in >> quota >> period) || quota == "max" || period <= 0) return 0;
    const long long allowed = std::atoll(quota.c_str());
    return allowed > 0 ? static_cast<int>(std::max<long long>(1, (allowed + period - 1) / period)) : 0;
}
#endif

}  // namespace

int DefaultJobs() {
    int jobs = CoreTurns::MachineCores();
#ifdef __linux__
    // A scheduler that gives this process fewer cores than the machine has says so here; more
    // workers than that would only queue for the same cores and add to the peak memory.
    if (const int allowed = AllowedProcessors(); allowed > 0) jobs = std::min(jobs, allowed);
    if (const int quota = CpuQuota(); quota > 0) jobs = std::min(jobs, quota);
#endif
    return std::max(jobs, 1);
}

}  // namespace velquo
