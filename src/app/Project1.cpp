// The program entry: with a sub-command it runs headless, without one it opens the window.

#include "app/Application.h"
#include "app/DesktopShell.h"
#include "app/ErrorReportText.h"
#include "app/EventLoopPump.h"
#include "app/LocaleClock.h"
#include "app/QtClipboard.h"
#include "app/QtDialogs.h"
#include "app/QtTranslations.h"
#include "app/StartupFacts.h"
#include "app/Unit1.h"
#include "cli/CommandLine.h"

int main(int argc, char** argv) {
    if (argc > 1) return velquo::RunCommandLine(argc, argv);

    velquo::Application application(argc, argv);
    application.setKeyboardInputInterval(500);  // the lists' type-to-find starts anew after 500 ms
    velquo::LoadQtTranslations(application);
    velquo::QtDialogs dialogs;
    velquo::DesktopShell shell;
    velquo::QtClipboard clipboard;
    velquo::EventLoopPump pump;
    velquo::LocaleClock clock;
    velquo::TForm1 Form1({dialogs, dialogs, shell, clipboard, pump, clock}, velquo::ReadStartupFacts());
    dialogs.SetOwner(&Form1);
    application.OnError = [&](const std::string& message) {
        dialogs.ShowError(velquo::ErrorReportText(message), Form1.windowTitle().toStdString());
    };
    Form1.show();
    return application.exec();
}
