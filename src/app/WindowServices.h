#pragma once

#include "app/Clipboard.h"
#include "app/ErrorBox.h"
#include "services/Clock.h"
#include "services/Dialogs.h"
#include "services/MessagePump.h"
#include "services/Shell.h"

namespace velquo {

// The desktop services the window works through: Qt-backed ones in the program, fakes in tests.
struct WindowServices {
    Dialogs& dialogs;
    ErrorBox& errors;
    Shell& shell;
    Clipboard& clipboard;
    MessagePump& pump;
    Clock& clock;
};

}  // namespace velquo
