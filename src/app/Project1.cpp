// The program entry: with a command it runs headless; without one it opens the window, with the
// pictures it was started with ("Open with") in the compress list.

#include "VelquoBuild.h"
#include "app/Application.h"
#include "app/DesktopShell.h"
#include "app/ErrorReportText.h"
#include "app/EventLoopPump.h"
#include "app/LocaleClock.h"
#include "app/Look.h"
#include "app/Pictures.h"
#include "app/QtClipboard.h"
#include "app/QtDialogs.h"
#include "app/QtTranslations.h"
#include "app/StartupFacts.h"
#include "app/Unit1.h"
#include "cli/CommandLine.h"
#include "cli/ProgramArguments.h"
#include "cli/StartChoice.h"

int main(int argc, char** argv) {
    std::vector<std::string> words = velquo::ProgramArguments(argc, argv);
    const velquo::StartChoice start =
        velquo::ChooseStart(std::vector<std::string>(words.begin() + 1, words.end()));
    if (!start.Window) {
        std::vector<char*> pointers = velquo::ArgumentPointers(words);
        return velquo::RunCommandLine(static_cast<int>(words.size()), pointers.data());
    }

    velquo::Application application(argc, argv);
    // The desktop entry's id, so that the desktop shows the entry's name and icon for the window.
    velquo::Application::setDesktopFileName(velquo::VelquoAppId);
    velquo::Application::setOrganizationName(QStringLiteral("Velquo"));  // where QSettings keeps the choices
    // Where no desktop entry names the icon (Windows), the window carries it itself.
    velquo::Application::setWindowIcon(velquo::ProgramIcon());
    // One style everywhere, for Qt's own dialogs too.
    velquo::Application::setStyle(velquo::WindowStyleName());
    application.setKeyboardInputInterval(500);  // the lists' type-to-find starts anew after 500 ms
    velquo::LoadQtTranslations(application);
    velquo::QtDialogs dialogs;
    velquo::DesktopShell shell;
    velquo::QtClipboard clipboard;
    velquo::EventLoopPump pump;
    velquo::LocaleClock clock;
    velquo::TForm1 Form1({dialogs, dialogs, shell, clipboard, pump, clock}, velquo::ReadStartupFacts(),
                         start.OpenPaths);
    dialogs.SetOwner(&Form1);
    application.OnError = [&](const std::string& message) {
        dialogs.ShowError(velquo::ErrorReportText(message), Form1.windowTitle().toStdString());
    };
    Form1.show();
    return application.exec();
}
