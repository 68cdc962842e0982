// SIGINT and SIGTERM are blocked in every thread and taken by one thread of their own with sigwait.

#include <pthread.h>

#include <csignal>
#include <thread>

#include "cli/StopSignals.h"

namespace velquo {

namespace {

sigset_t StopSet() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

}  // namespace

class StopSignals::Listener {
public:
    explicit Listener(StopSignals& owner) {
        const sigset_t set = StopSet();
        pthread_sigmask(SIG_BLOCK, &set, &previousMask_);
        waiter_ = std::thread([this, &owner] { Wait(owner); });
    }

    ~Listener() {
        // The waiter is woken by a signal sent to it alone; a signal from outside after this point
        // is left to its default action once the mask is back.
        closing_ = true;
        pthread_kill(waiter_.native_handle(), SIGTERM);
        waiter_.join();
        pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
    }

private:
    void Wait(StopSignals& owner) {
        const sigset_t set = StopSet();
        for (;;) {
            int signal = 0;
            if (sigwait(&set, &signal) != 0) continue;
            if (closing_) return;
            owner.Take(signal);
        }
    }

    std::atomic<bool> closing_{false};
    sigset_t previousMask_{};
    std::thread waiter_;
};

StopSignals::StopSignals() : listener_(std::make_unique<Listener>(*this)) {}

StopSignals::~StopSignals() = default;

}  // namespace velquo
