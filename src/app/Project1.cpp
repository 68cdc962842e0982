// The program entry: with a sub-command it runs headless, without one it opens the window.

#include <QApplication>

#include "app/Unit1.h"
#include "cli/CommandLine.h"
#include "text/PackedText.h"
#include "text/PackedTexts.h"

int main(int argc, char** argv) {
    if (argc > 1) return velquo::RunCommandLine(argc, argv);

    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromStdString(velquo::UnpackText(velquo::packed::TitleText)));
    velquo::TForm1 Form1;
    Form1.show();
    return application.exec();
}
