#include "AppTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QTest>
#include <limits>

#include "compress/Thread.h"

namespace velquo::test {

StartupFacts OldUntaggedExecutable() {
    StartupFacts facts;
    facts.Now = 1'700'000'000;
    facts.ExeCreated = facts.Now - 8 * 24 * 60 * 60;
    return facts;
}

Window::Window(const StartupFacts& facts, const std::vector<std::string>& openWith)
    : form(std::make_unique<TForm1>(fakes.Services(), facts, openWith)) {}

std::vector<std::string> ShownLines(const QListWidget& list) {
    std::vector<std::string> lines;
    for (int i = 0; i < list.count(); ++i) lines.push_back(list.item(i)->text().toStdString());
    return lines;
}

std::string WritePicture(const QString& folder, const QString& name, int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(QColor(200, 120, 40));
    QPainter(&picture).fillRect(0, 0, width / 2, height / 2, QColor(20, 60, 200));
    const QString path = QDir(folder).filePath(name);
    if (!picture.save(path)) qFatal("cannot write the test picture %s", qPrintable(path));
    return QDir::toNativeSeparators(path).toStdString();
}

bool ShowAndWaitUntilActive(QWidget& window) {
    window.show();
    return QTest::qWaitForWindowActive(&window, std::numeric_limits<int>::max());
}

void WaitForCompressBatch(TForm1& form) {
    while (form.CompressBusy()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    MyThread::WaitUntilNoneAlive();
}

std::string PathIn(const QString& folder, const QString& name) {
    return QDir::toNativeSeparators(QDir(folder).filePath(name)).toStdString();
}

}  // namespace velquo::test
