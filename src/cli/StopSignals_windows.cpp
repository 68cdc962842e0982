// Ctrl+C and Ctrl+Break in the console, heard through a console control handler. Windows calls
// it on a thread of its own, so the rules run there directly. Closing the console, logging off
// and shutting down end the process as soon as the handler returns, so they end it at once.

#include <windows.h>

#include <csignal>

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
