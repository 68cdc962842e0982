#pragma once

#include "app/Clipboard.h"
#include "app/ErrorBox.h"
#include "lists/Dialogs.h"
#include "report/Clock.h"
#include "report/MessagePump.h"
#include "report/Shell.h"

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
