#pragma once
// A process-wide allowance for the large buffers some decodes need all at once (a progressive
// JPEG keeps every coefficient of the picture until its last scan). Workers that would together
// go over it wait their turn; one that needs more than the whole allowance runs alone. Five
// workers then stay within a bounded amount of memory whatever pictures they meet.

#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace velquo {

class DecodeMemoryBudget {
public:
    explicit DecodeMemoryBudget(size_t bytes);

    // The allowance shared by every decoder of the process.
    static DecodeMemoryBudget& Shared();
    static constexpr size_t SharedBytes = size_t{128} << 20;

    // Holds bytes of the allowance from construction to destruction.
    class Ticket {
    public:
        Ticket() = default;
        Ticket(DecodeMemoryBudget& budget, size_t bytes);
        ~Ticket();
        Ticket(Ticket&& other) noexcept;
        Ticket& operator=(Ticket&& other) noexcept;

    private:
        DecodeMemoryBudget* budget_ = nullptr;
        size_t bytes_ = 0;
    };

    size_t InUse() const;

private:
    void Acquire(size_t bytes);
    void Release(size_t bytes);

    const size_t total_;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    size_t inUse_ = 0;
};

}  // namespace velquo
