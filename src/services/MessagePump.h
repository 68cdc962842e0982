#pragma once

namespace velquo {

// Lets the window stay responsive in the middle of a job's main-thread steps: handle the pending
// window messages, or wait a moment. The window passes an event-loop version; the command line and
// the tests pass IdleMessagePump, for which both are no-ops.
class MessagePump {
public:
    virtual ~MessagePump() = default;
    virtual void HandlePendingMessages() = 0;
    virtual void Wait(int milliseconds) = 0;

    // Handle the pending messages, wait, handle them again: the pause the jobs take before and
    // after the browser starts, so the window repaints.
    void Pause(int milliseconds) {
        HandlePendingMessages();
        Wait(milliseconds);
        HandlePendingMessages();
    }
};

class IdleMessagePump : public MessagePump {
public:
    void HandlePendingMessages() override {}
    void Wait(int) override {}
};

}  // namespace velquo
