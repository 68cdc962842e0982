#include "compress/CoreTurns.h"

#include <algorithm>
#include <numeric>
#include <thread>

namespace velquo {

namespace {

enum : uint8_t { Waiting, Running, Ended };

}  // namespace

CoreTurns::CoreTurns(const std::vector<uint64_t>& costs, int cores)
    : order_(costs.size()), state_(costs.size(), Waiting), cores_(std::max(cores, 1)) {
    std::iota(order_.begin(), order_.end(), 0);
    std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
        return costs[static_cast<size_t>(a)] > costs[static_cast<size_t>(b)];
    });
    GrantTurns();
}

void CoreTurns::GrantTurns() {
    while (nextInOrder_ < order_.size() && running_ < cores_) {
        uint8_t& state = state_[static_cast<size_t>(order_[nextInOrder_++])];
        if (state == Waiting) {  // one that gave its turn up before it came is passed over
            state = Running;
            ++running_;
        }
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
    if (state == Running) --running_;
    state = Ended;
    GrantTurns();
}

int CoreTurns::MachineCores() {
    return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace velquo
