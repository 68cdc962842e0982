// SIGINT, SIGTERM and SIGHUP are blocked in every thread and taken by one thread of their own with
// sigwait; SIGPIPE is ignored, so that a write to a pipe whose reader has gone fails with EPIPE,
// which StopSignals::CheckStream takes as a stop.

#include <pthread.h>

#include <cerrno>
#include <csignal>
#include <thread>

#include "cli/StopSignals.h"

namespace velquo {

namespace {

static_assert(SIGHUP == HangUpSignal && SIGPIPE == BrokenPipeSignal);

sigset_t StopSet() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    return set;
}

}  // namespace

bool StopSignals::WriteFoundNoReader() {
    return errno == EPIPE;
}

class StopSignals::Listener {
public:
    explicit Listener(StopSignals& owner) {
        const sigset_t set = StopSet();
        pthread_sigmask(SIG_BLOCK, &set, &previousMask_);
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGPIPE, &ignore, &previousPipeAction_);
        waiter_ = std::thread([this, &owner] { Wait(owner); });
    }

    ~Listener() {
        // The waiter is woken by a signal sent to it alone; a signal from outside after this point
        // is left to its default action once the mask is back.
        closing_ = true;
        pthread_kill(waiter_.native_handle(), SIGTERM);
        waiter_.join();
        sigaction(SIGPIPE, &previousPipeAction_, nullptr);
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
    struct sigaction previousPipeAction_ {};
    std::thread waiter_;
};

StopSignals::StopSignals() : listener_(std::make_unique<Listener>(*this)) {}

StopSignals::~StopSignals() = default;

}  // namespace velquo
