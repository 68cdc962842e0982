#pragma once

#include "services/MessagePump.h"

namespace velquo {

// The window's pauses inside a job: pending events handled by Qt's event loop, waits as sleeps.
class EventLoopPump : public MessagePump {
public:
    void HandlePendingMessages() override;
    void Wait(int milliseconds) override;
};

}  // namespace velquo
