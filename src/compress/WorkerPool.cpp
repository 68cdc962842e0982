#include "compress/WorkerPool.h"

#include <algorithm>
#include <exception>

namespace velquo {

WorkerPool::WorkerPool(const std::vector<CoreTurns::Need>& needs, int jobs, StartWorker start,
                       StartFailed failed)
    : turns_(std::make_shared<CoreTurns>(needs, std::max(jobs, 1), MemoryAllowance)),
      start_(std::move(start)),
      failed_(std::move(failed)),
      totalCount_(static_cast<int>(needs.size())) {}

void WorkerPool::StartGranted() {
    // A failure told below may run a message loop and with it other workers' hooks; the loop that
    // is already here starts what they free.
    if (starting_) return;
    starting_ = true;
    while (!stopped_) {
        const std::vector<int> granted = turns_->TakeNewlyGranted();
        if (granted.empty()) break;
        for (const int index : granted) {
            if (stopped_) break;
            std::string reason;
            try {
                start_(index, CoreTurn(turns_, index));
                continue;
            } catch (const std::exception& error) {
                reason = error.what();
            } catch (...) {
                reason = "unknown error";
            }
            // The turn went back as the exception passed, so the next picture is granted already.
            ++doneCount_;
            if (failed_) failed_(index, "no thread could be started for the picture: " + reason);
        }
    }
    starting_ = false;
}

}  // namespace velquo
