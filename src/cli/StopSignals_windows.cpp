// Ctrl+C and Ctrl+Break in the console, heard through a console control handler. Windows calls
// it on a thread of its own, so the rules run there directly. Closing the console, logging off
// and shutting down end the process as soon as the handler returns, so they end it at once.

#include <windows.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "cli/StopSignals.h"

namespace velquo {

namespace {

std::atomic<StopSignals*> listening{nullptr};

BOOL WINAPI ControlHandler(DWORD event) {
    StopSignals* signals = listening.load();
    if (signals == nullptr) return FALSE;  // the system's default: end the process
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT: signals->Take(SIGINT); return TRUE;
        default: StopSignals::EndAtOnce(SIGTERM);
    }
}

}  // namespace

// The C library calls the system's "the pipe is being closed" (ERROR_NO_DATA, the write after the
// reader has gone) EINVAL, not EPIPE; the system's own error, which it keeps, tells.
bool StopSignals::WriteFoundNoReader() {
    if (errno == EPIPE) return true;
    return errno == EINVAL && (_doserrno == ERROR_NO_DATA || _doserrno == ERROR_BROKEN_PIPE);
}

class StopSignals::Listener {
public:
    explicit Listener(StopSignals& owner) {
        listening = &owner;
        SetConsoleCtrlHandler(ControlHandler, TRUE);
    }

    ~Listener() {
        SetConsoleCtrlHandler(ControlHandler, FALSE);
        listening = nullptr;
    }
};

StopSignals::StopSignals() : listener_(std::make_unique<Listener>(*this)) {}

StopSignals::~StopSignals() = default;

}  // namespace velquo
