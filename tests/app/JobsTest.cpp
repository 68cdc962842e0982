// Both jobs from their buttons: files in through the open dialog and a drop, the list shrinking
// to the result lines, the report opened once and reopened by a double-click, the messages and
// the general error report, and closing the window in the middle of a batch.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "AppTestSupport.h"
#include "compress/CompressBatch.h"
#include "compress/Thread.h"
#include "report/CompletionReport.h"
#include "report/ReportPaths.h"
#include "support/RefusingThreads.h"
#include "watermark/WatermarkPicture.h"
#include "watermark/WatermarkRun.h"

using namespace velquo;
using namespace velquo::test;

namespace {

QStringList FilesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

}  // namespace

class JobsTest : public QObject {
    Q_OBJECT
private slots:
    void CompressFromTheWindow() {
        QTemporaryDir sources, output;
        Window window;
        auto* list = window.Find<QListWidget>("ListBox1");
        const std::string a = WritePicture(sources.path(), "a.bmp");
        const std::string b = WritePicture(sources.path(), "b.png");
        QDir(sources.path()).mkdir("folder");
        const QString dropped = QDir(sources.path()).filePath("folder");
        WritePicture(dropped, "c.bmp");
        WritePicture(dropped, "d.bmp");
        WritePicture(dropped, "skipped.png");

        window.fakes.dialogs.Pictures.push_back({a, b});
        window.form->Button11Click();
        QCOMPARE(ShownLines(*list), (std::vector<std::string>{"001. " + a, "002. " + b}));
        QVERIFY(window.Find<QAction>("N1")->isEnabled());
        QVERIFY(window.Find<QAction>("N2")->isEnabled());

        window.form->WMDropFiles({QDir::toNativeSeparators(dropped).toStdString()});
        QCOMPARE(list->count(), 4);
        QCOMPARE(list->item(3)->text().toStdString(), "004. " + PathIn(dropped, "d.bmp"));

        std::vector<int> counts;
        connect(list->model(), &QAbstractItemModel::rowsRemoved, this,
                [&] { counts.push_back(list->count()); });
        window.Find<QLineEdit>("Edit3")->setText(output.path());
        window.Find<QPushButton>("Button1")->click();
        QVERIFY(window.form->CompressBusy());
        QVERIFY(!window.Find<QPushButton>("Button1")->isEnabled());
        QVERIFY(!window.Find<QPushButton>("Button11")->isEnabled());
        // While the batch holds its list, neither a drop nor the dialog changes it.
        window.fakes.dialogs.Pictures.push_back({a});
        window.form->Button11Click();
        window.form->WMDropFiles({a});
        window.form->N2Click();
        QCOMPARE(list->count(), 4);

        WaitForCompressBatch(*window.form);
        QCOMPARE(counts, (std::vector<int>{3, 2, 1, 0}));  // one line per picture
        const std::string report = ReportFileIn(output.path().toStdString());
        QCOMPARE(ShownLines(*list), ResultLines(report));
        QCOMPARE(window.fakes.shell.Files, std::vector<std::string>{report});
        QVERIFY(!window.Find<QAction>("N1")->isEnabled());
        QVERIFY(!window.Find<QAction>("N2")->isEnabled());
        QVERIFY(window.Find<QPushButton>("Button1")->isEnabled());
        QVERIFY(window.Find<QPushButton>("Button11")->isEnabled());
        QCOMPARE(FilesIn(output.path()).size(), qsizetype{5});  // four pictures and the report
        QVERIFY(window.fakes.errors.Errors.empty());

        for (int row : {1, 2}) {
            window.form->List1().SetCurrentLine(row);
            window.form->ListBox1DblClick();
        }
        QCOMPARE(window.fakes.shell.Files, (std::vector<std::string>{report, report, report}));
        window.form->List1().SetCurrentLine(0);
        window.form->ListBox1DblClick();
        QCOMPARE(window.fakes.shell.Files.size(), size_t{3});
    }

    void CompressMessagesAndTheGeneralErrorReport() {
        QTemporaryDir output;
        Window window;
        window.form->List1().Clear();
        window.Find<QLineEdit>("Edit3")->setText(output.path());
        window.form->Button1Click();
        QCOMPARE(window.fakes.dialogs.Messages.size(), size_t{1});
        QCOMPARE(window.fakes.dialogs.Messages[0].Text, std::string(EmptyListMessage));
        QCOMPARE(window.fakes.dialogs.Messages[0].Caption, std::string("提示"));

        // A folder whose parent is missing: the window makes one level only, so the click ends
        // with an error box, titled with the window's title, that says in its own words which
        // folder is missing; the window goes on.
        window.fakes.dialogs.Pictures.push_back({WritePicture(output.path(), "a.bmp")});
        window.form->Button11Click();
        const QString deeper = QDir(output.path()).filePath("missing/deeper");
        window.Find<QLineEdit>("Edit3")->setText(deeper);
        window.form->Button1Click();
        QCOMPARE(window.fakes.errors.Errors.size(), size_t{1});
        QCOMPARE(QString::fromStdString(window.fakes.errors.Errors[0].Text),
                 "无法创建保存文件夹“" + deeper + "”：上一级文件夹“" +
                     QDir(output.path()).filePath("missing") + "”不存在，请手动创建文件夹。");
        QVERIFY(!QFileInfo::exists(QDir(output.path()).filePath("missing")));
        QCOMPARE(QString::fromStdString(window.fakes.errors.Errors[0].Caption), window.form->windowTitle());
        QVERIFY(!window.form->CompressBusy());
        QVERIFY(window.Find<QPushButton>("Button1")->isEnabled());
        QCOMPARE(window.Find<QListWidget>("ListBox1")->count(), 1);
    }

    // Closing in the middle: the running group ends with its hooks run, no later group starts,
    // and every file in the folder is a whole picture.
    void ClosingDuringABatchStartsNoNewGroup() {
        QTemporaryDir sources, output;
        Window window;
        std::vector<std::string> pictures;
        for (int i = 0; i < 12; ++i)
            pictures.push_back(
                WritePicture(sources.path(), QString("p%1.bmp").arg(i, 2, 10, QChar('0')), 400, 300));
        window.fakes.dialogs.Pictures.push_back(pictures);
        window.form->Button11Click();
        window.Find<QLineEdit>("Edit3")->setText(output.path());
        window.form->Button1Click();
        QVERIFY(window.form->CompressBusy());
        window.form->close();

        QCOMPARE(window.form->List1().Count(), 12 - 5);
        const QStringList written = FilesIn(output.path());
        QCOMPARE(written.size(), qsizetype{5});
        for (const QString& name : written) {
            QVERIFY2(name.endsWith(".bmp") || name.endsWith(".jpg"), qPrintable(name));
            QVERIFY(QImage(QDir(output.path()).filePath(name)).width() > 0);
        }
        QVERIFY(window.fakes.shell.Files.empty());
    }

    // A close delivered by the finishing steps' own pause (the user clicks the close box just as
    // the last picture ends): the close returns at once, the finishing steps end, and the window
    // goes away without waiting for the worker whose hook is still on the stack.
    void ClosingWhileTheBatchFinishesDoesNotHang() {
        QTemporaryDir sources, output;
        Window window;
        window.fakes.dialogs.Pictures.push_back(
            {WritePicture(sources.path(), "a.bmp"), WritePicture(sources.path(), "b.bmp")});
        window.form->Button11Click();
        window.Find<QLineEdit>("Edit3")->setText(output.path());
        bool closedInside = false;
        window.fakes.pump.OnHandle = [&] {
            if (closedInside || !window.form->CompressBusy()) return;
            closedInside = true;
            window.form->close();
        };
        window.form->Button1Click();
        WaitForCompressBatch(*window.form);
        QVERIFY(closedInside);
        QVERIFY(!window.form->CompressBusy());
        QVERIFY(QFileInfo::exists(QDir(output.path()).filePath("图片说明.html")));
        window.form.reset();  // its teardown waits for the last worker, now free to end
        QCOMPARE(MyThread::AliveCount(), 0);
    }

    // The system refuses the third worker's thread: that picture fails, the batch ends, and the
    // list and both buttons are free again.
    void ARefusedThreadFailsItsPictureAndTheBatchEnds() {
        QTemporaryDir sources, output;
        Window window;
        std::vector<std::string> pictures;
        for (int i = 0; i < 7; ++i)
            pictures.push_back(WritePicture(sources.path(), QString("p%1.bmp").arg(i)));
        window.fakes.dialogs.Pictures.push_back(pictures);
        window.form->Button11Click();
        window.Find<QLineEdit>("Edit3")->setText(output.path());
        {
            RefusingThreads refuseTheThird({3});
            window.form->Button1Click();
            WaitForCompressBatch(*window.form);
        }
        QVERIFY(!window.form->CompressBusy());
        QVERIFY(!window.form->List1().Locked());
        QVERIFY(window.Find<QPushButton>("Button1")->isEnabled());
        QVERIFY(window.Find<QPushButton>("Button11")->isEnabled());
        QCOMPARE(FilesIn(output.path()).size(), qsizetype{6 + 1});  // six pictures and the report
        QVERIFY(window.fakes.errors.Errors.empty());
    }

    void WatermarkFromTheWindow() {
        QTemporaryDir sources, output;
        Window window;
        auto* list = window.Find<QListWidget>("ListBox2");
        const std::string mark = WritePicture(sources.path(), "mark.png", 8, 8);
        const std::string a = WritePicture(sources.path(), "a.bmp");
        const std::string b = WritePicture(sources.path(), "b.png");
        window.Find<QTabWidget>("sPageControl1")->setCurrentIndex(1);
        window.form->WMDropFiles({a, b});
        QCOMPARE(list->count(), 2);
        QVERIFY(window.Find<QAction>("MenuItem1")->isEnabled());
        QVERIFY(!window.Find<QAction>("N1")->isEnabled());

        // The two messages: no output folder, then a watermark picture that is not there.
        window.Find<QLineEdit>("sEdit1")->setText("");
        window.form->sBitBtn3Click();
        window.Find<QLineEdit>("sEdit1")->setText(output.path());
        window.Find<QLineEdit>("sEdit2")->setText(QDir(sources.path()).filePath("none.png"));
        window.form->sBitBtn3Click();
        const auto& messages = window.fakes.dialogs.Messages;
        QCOMPARE(messages.size(), size_t{2});
        QCOMPARE(messages[0].Text, std::string(EmptyFolderMessage));
        QCOMPARE(messages[1].Text, MissingWatermarkMessage(PathIn(sources.path(), "none.png")));
        for (const ShownMessage& message : messages) QCOMPARE(message.Caption, std::string("提示"));
        QCOMPARE(list->count(), 2);

        // The picture box is filled from the open dialog; the run is off while it works.
        window.fakes.dialogs.Pictures.push_back({mark});
        window.form->sEdit2Click();
        QCOMPARE(window.Find<QLineEdit>("sEdit2")->text().toStdString(), mark);
        bool buttonOffDuringRun = false;
        window.fakes.pump.OnHandle = [&] {
            buttonOffDuringRun =
                !window.Find<QPushButton>("sBitBtn3")->isEnabled() && window.form->WatermarkBusy();
        };
        window.form->sBitBtn3Click();
        window.fakes.pump.OnHandle = nullptr;
        QVERIFY(buttonOffDuringRun);
        QVERIFY(window.Find<QPushButton>("sBitBtn3")->isEnabled());
        const std::string report = ReportFileIn(output.path().toStdString());
        QCOMPARE(ShownLines(*list), ResultLines(report));
        QCOMPARE(window.fakes.shell.Files, std::vector<std::string>{report});
        QCOMPARE(FilesIn(output.path()),
                 (QStringList{"a_Velquo水印.bmp", "b_Velquo水印.png", "图片说明.html"}));
        QVERIFY(!window.Find<QAction>("MenuItem1")->isEnabled());

        window.form->List2().SetCurrentLine(2);
        window.form->ListBox2DblClick();
        QCOMPARE(window.fakes.shell.Files, (std::vector<std::string>{report, report}));
        QVERIFY(window.fakes.errors.Errors.empty());
    }

    void WatermarkFailureStopsAtItsLine() {
        QTemporaryDir sources, output;
        Window window;
        const std::string mark = WritePicture(sources.path(), "mark.png", 8, 8);
        const std::string good1 = WritePicture(sources.path(), "good1.bmp");
        const std::string good2 = WritePicture(sources.path(), "good2.bmp");
        const std::string broken = PathIn(sources.path(), "broken.jpg");
        {
            QFile file(QString::fromStdString(broken));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a picture at all");
        }
        window.Find<QTabWidget>("sPageControl1")->setCurrentIndex(1);
        window.form->WMDropFiles({good1, broken, good2});
        window.Find<QLineEdit>("sEdit1")->setText(output.path());
        window.Find<QLineEdit>("sEdit2")->setText(QString::fromStdString(mark));
        window.form->sBitBtn3Click();

        QCOMPARE(window.fakes.errors.Errors.size(), size_t{1});
        QVERIFY(window.fakes.errors.Errors[0].Text.rfind("Gdiplus Error: ", 0) == 0);
        QCOMPARE(window.fakes.errors.Errors[0].Text.back(), '.');
        QCOMPARE(QString::fromStdString(window.fakes.errors.Errors[0].Caption), window.form->windowTitle());
        QCOMPARE(ShownLines(*window.Find<QListWidget>("ListBox2")),
                 (std::vector<std::string>{"001. " + good1, "002. " + broken}));
        QCOMPARE(FilesIn(output.path()), QStringList{"good2_Velquo水印.bmp"});
        QVERIFY(window.fakes.shell.Files.empty());
        QVERIFY(window.Find<QAction>("MenuItem1")->isEnabled());
        QVERIFY(window.Find<QPushButton>("sBitBtn3")->isEnabled());
        QVERIFY(!window.form->List2().Locked());
    }

    // Closing the window between two pictures ends the run there: no report, the rest kept.
    void ClosingDuringAWatermarkRunEndsItBeforeTheNextPicture() {
        QTemporaryDir sources, output;
        Window window;
        const std::string mark = WritePicture(sources.path(), "mark.png", 8, 8);
        std::vector<std::string> pictures;
        for (const char* name : {"a.bmp", "b.bmp", "c.bmp"})
            pictures.push_back(WritePicture(sources.path(), name));
        window.fakes.dialogs.Pictures.push_back(pictures);
        window.form->sBitBtn2Click();
        window.Find<QLineEdit>("sEdit1")->setText(output.path());
        window.Find<QLineEdit>("sEdit2")->setText(QString::fromStdString(mark));
        window.fakes.pump.OnHandle = [&] {
            if (window.fakes.pump.Handled == 2) window.form->close();
        };
        window.form->sBitBtn3Click();
        QCOMPARE(FilesIn(output.path()), QStringList{"c_Velquo水印.bmp"});
        QCOMPARE(window.form->List2().Count(), 2);
        QVERIFY(window.fakes.shell.Files.empty());
        QVERIFY(window.fakes.errors.Errors.empty());
        QVERIFY(!window.form->WatermarkBusy());
    }

    // A real drop event from the desktop, onto the tab shown.
    void DropEventGoesToTheTabShown() {
        QTemporaryDir sources;
        Window window;
        const std::string a = WritePicture(sources.path(), "a.bmp");
        const auto drop = [&] {
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(QString::fromStdString(a))});
            QDragEnterEvent enter(QPoint(200, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(window.form.get(), &enter);
            QVERIFY(enter.isAccepted());
            QDropEvent event(QPointF(200, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(window.form.get(), &event);
        };
        auto* tabs = window.Find<QTabWidget>("sPageControl1");
        QVERIFY(window.form->acceptDrops());
        tabs->setCurrentIndex(2);
        drop();
        QCOMPARE(window.form->List1().Count(), 11);
        QCOMPARE(window.form->List2().Count(), 11);
        tabs->setCurrentIndex(1);
        drop();
        QCOMPARE(ShownLines(*window.Find<QListWidget>("ListBox2")), std::vector<std::string>{"001. " + a});
        QCOMPARE(window.form->List1().Count(), 11);
    }
};

QTEST_MAIN(JobsTest)
#include "JobsTest.moc"
