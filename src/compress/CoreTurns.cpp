#include "compress/CoreTurns.h"

#include <algorithm>
#include <numeric>
#include <thread>
#include <utility>

namespace velquo {

namespace {

enum : uint8_t { Waiting, Running, Ended };

}  // namespace

CoreTurns::CoreTurns(const std::vector<Need>& needs, int cores, uint64_t memoryAllowance)
    : order_(needs.size()),
      needs_(needs),
      state_(needs.size(), Waiting),
      cores_(std::max(cores, 1)),
      memoryAllowance_(memoryAllowance) {
    std::iota(order_.begin(), order_.end(), 0);
    std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
        return needs[static_cast<size_t>(a)].Work > needs[static_cast<size_t>(b)].Work;
    });
    GrantTurns();
}

void CoreTurns::GrantTurns() {
    while (running_ < cores_) {
        // The costliest waiting worker whose memory fits beside the running ones; with none
        // running, the costliest, whatever it needs.
        auto next = std::find_if(order_.begin(), order_.end(), [&](int index) {
            return state_[static_cast<size_t>(index)] == Waiting &&
                   (running_ == 0 ||
                    memoryInUse_ + needs_[static_cast<size_t>(index)].Memory <= memoryAllowance_);
        });
        if (next == order_.end()) break;
        state_[static_cast<size_t>(*next)] = Running;
        newlyGranted_.push_back(*next);
        memoryInUse_ += needs_[static_cast<size_t>(*next)].Memory;
        ++running_;
    }
    granted_.notify_all();
}

void CoreTurns::Wait(int index) {
    std::unique_lock lock(mutex_);
    granted_.wait(lock, [&] { return state_.at(static_cast<size_t>(index)) != Waiting; });
}

void CoreTurns::Done(int index) {
    std::lock_guard lock(mutex_);
    uint8_t& state = state_.at(static_cast<size_t>(index));
    if (state == Running) {
        --running_;
        memoryInUse_ -= needs_[static_cast<size_t>(index)].Memory;
    }
    state = Ended;
    GrantTurns();
}

std::vector<int> CoreTurns::TakeNewlyGranted() {
    std::lock_guard lock(mutex_);
    return std::exchange(newlyGranted_, {});
}

int CoreTurns::MachineCores() {
    return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace velquo
