#include "imaging/io/DecodeMemoryBudget.h"

#include <utility>

namespace velquo {

DecodeMemoryBudget::DecodeMemoryBudget(size_t bytes) : total_(bytes) {}

DecodeMemoryBudget& DecodeMemoryBudget::Shared() {
    static DecodeMemoryBudget budget(SharedBytes);
    return budget;
}

void DecodeMemoryBudget::Acquire(size_t bytes) {
    std::unique_lock lock(mutex_);
    // Fits beside what is held, or nothing is held (a single oversized decode still runs).
    released_.wait(lock, [&] { return inUse_ == 0 || inUse_ + bytes <= total_; });
    inUse_ += bytes;
}

void DecodeMemoryBudget::Release(size_t bytes) {
    {
        std::lock_guard lock(mutex_);
        inUse_ -= bytes;
    }
    released_.notify_all();
}

size_t DecodeMemoryBudget::InUse() const {
    std::lock_guard lock(mutex_);
    return inUse_;
}

DecodeMemoryBudget::Ticket::Ticket(DecodeMemoryBudget& budget, size_t bytes)
    : budget_(&budget), bytes_(bytes) {
    budget_->Acquire(bytes_);
}

DecodeMemoryBudget::Ticket::~Ticket() {
    if (budget_ != nullptr) budget_->Release(bytes_);
}

DecodeMemoryBudget::Ticket::Ticket(Ticket&& other) noexcept
    : budget_(std::exchange(other.budget_, nullptr)), bytes_(other.bytes_) {}

DecodeMemoryBudget::Ticket& DecodeMemoryBudget::Ticket::operator=(Ticket&& other) noexcept {
    if (this != &other) {
        if (budget_ != nullptr) budget_->Release(bytes_);
        budget_ = std::exchange(other.budget_, nullptr);
        bytes_ = other.bytes_;
    }
    return *this;
}

}  // namespace velquo
