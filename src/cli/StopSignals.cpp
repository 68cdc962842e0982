#include "cli/StopSignals.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "files/TemporaryFiles.h"

namespace velquo {

int ExitCodeForSignal(int signal) {
    return 128 + signal;
}

namespace {

std::atomic<StopSignals*> registered{nullptr};

const char* NameOf(int signal) {
    switch (signal) {
        case SIGINT: return "SIGINT";
        case HangUpSignal: return "SIGHUP";
        case BrokenPipeSignal: return "SIGPIPE";
        default: return "SIGTERM";
    }
}

}  // namespace

const char* StopSignals::SignalName() const {
    return NameOf(signal_);
}

void StopSignals::Take(int signal) {
    if (!running_ || requested_) EndAtOnce(signal);
    signal_ = signal;
    requested_ = true;
    // Told at once, so that whoever sent it knows the run heard it (a broken pipe is told nothing).
    if (signal != BrokenPipeSignal) {
        std::fprintf(stderr,
                     "\nvelquo: %s: no picture starts any more, the ones at work finish; a second signal "
                     "ends at once\n",
                     NameOf(signal));
        std::fflush(stderr);
    }
}

void StopSignals::EndAtOnce(int signal) {
    RemoveTemporaryFilesForExit();
    // Called on a thread of its own, never inside a signal handler: the C stream may be used.
    std::fprintf(stderr, "\nvelquo: stopped by %s\n", NameOf(signal));
    std::fflush(stderr);
    std::_Exit(ExitCodeForSignal(signal));
}

void StopSignals::CheckStream(std::FILE* stream) {
    if (!std::ferror(stream) || !WriteFoundNoReader()) return;
    std::clearerr(stream);
    StopSignals* signals = registered.load();
    if (signals != nullptr && !signals->requested_) signals->Take(BrokenPipeSignal);
}

StopSignals::Registration::Registration(StopSignals* signals) {
    registered = signals;
}

StopSignals::Registration::~Registration() {
    registered = nullptr;
}

}  // namespace velquo
