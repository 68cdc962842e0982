// "Open with": `velquo PATH...` starts the window with those pictures in the compress list, as a
// drop adds them, after the start-up steps. The words go through ChooseStart as main hands them.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "AppTestSupport.h"
#include "cli/StartChoice.h"
#include "lists/HelpLines.h"
#include "text/PackedText.h"
#include "text/PackedTexts.h"

using namespace velquo;
using namespace velquo::test;

namespace {

// The working folder for the length of a test, as a shell's relative paths need it.
class InFolder {
public:
    explicit InFolder(const QString& folder) : previous_(QDir::currentPath()) { QDir::setCurrent(folder); }
    ~InFolder() { QDir::setCurrent(previous_); }

private:
    QString previous_;
};

// The intake goes by names, not contents: any bytes will do.
void Touch(const QString& folder, const QString& name) {
    QFile file(QDir(folder).filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write("x") != 1) qFatal("cannot write %s", qPrintable(name));
}

}  // namespace

class OpenWithTest : public QObject {
    Q_OBJECT
private slots:
    void PathsFromTheCommandLineFillTheCompressListAsADrop() {
        QTemporaryDir sources;
        const QString root = QDir(sources.path()).canonicalPath();
        Touch(root, "a.jpg");
        Touch(root, "shot.PNG");
        QDir(root).mkpath("folder/sub");
        const QString folder = QDir(root).filePath("folder");
        Touch(folder, "y.bmp");
        Touch(folder, "x.jpg");
        Touch(folder, "skipped.png");
        Touch(QDir(folder).filePath("sub"), "deeper.jpg");
        Touch(root, "not-a-picture.gif");

        InFolder here(root);
        const StartChoice start = ChooseStart({"a.jpg", "folder/", "not-a-picture.gif", "./shot.PNG"});
        QVERIFY(start.Window);
        Window window(OldUntaggedExecutable(), start.OpenPaths);

        // The help and link lines are replaced; the folder adds its JPEG and BMP files by name.
        QCOMPARE(ShownLines(*window.Find<QListWidget>("ListBox1")),
                 (std::vector<std::string>{"001. " + PathIn(root, "a.jpg"), "002. " + PathIn(folder, "x.jpg"),
                                           "003. " + PathIn(folder, "y.bmp"),
                                           "004. " + PathIn(root, "shot.PNG")}));
        QVERIFY(window.Find<QAction>("N1")->isEnabled());
        QVERIFY(window.Find<QAction>("N2")->isEnabled());
        // After the start-up steps: the title is set and the watermark list keeps its start-up lines.
        QCOMPARE(window.form->windowTitle().toStdString(), UnpackText(packed::TitleText));
        std::vector<std::string> startLines = HelpLines(ListKind::Watermark);
        for (const std::string& link : LinkLines()) startLines.push_back(link);
        QCOMPARE(ShownLines(*window.Find<QListWidget>("ListBox2")), startLines);
        QVERIFY(window.fakes.errors.Errors.empty());
    }

    void NoPathsLeavesTheStartUpLines() {
        const StartChoice start = ChooseStart({});
        QVERIFY(start.Window);
        Window window(OldUntaggedExecutable(), start.OpenPaths);
        std::vector<std::string> startLines = HelpLines(ListKind::Compress);
        for (const std::string& link : LinkLines()) startLines.push_back(link);
        QCOMPARE(ShownLines(*window.Find<QListWidget>("ListBox1")), startLines);
        QVERIFY(!window.Find<QAction>("N1")->isEnabled());
    }
};

QTEST_MAIN(OpenWithTest)
#include "OpenWithTest.moc"
