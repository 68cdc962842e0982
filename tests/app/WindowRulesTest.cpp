// What the window shows after files come in and after a batch with failures: the list scrolled to
// its end, the first focus, type-to-find from the first line, Ctrl+A and Delete on a fresh list,
// the failed and damaged pictures in the report and result lines, Qt's dialogs in Chinese.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "AppTestSupport.h"
#include "app/LocaleClock.h"
#include "app/QtTranslations.h"
#include "files/NearestFolder.h"
#include "report/CompletionReport.h"

using namespace velquo;
using namespace velquo::test;

namespace {

// Writes count pictures through WritePicture, named with the index padded to two digits (p00.bmp,
// p01.bmp … p39.bmp for 40), and returns their paths in index order.
std::vector<std::string> Pictures(const QString& folder, int count) {
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i)
        paths.push_back(WritePicture(folder, QString("p%1.bmp").arg(i, 2, 10, QChar('0')), 8, 8));
    return paths;
}

// True only when the item's whole rectangle lies inside the viewport, so a row that is partly cut
// off at the edge counts as out of view.
bool RowInView(QListWidget& list, int row) {
    return list.viewport()->rect().contains(list.visualItemRect(list.item(row)));
}

// The report is stored in GBK, so iconv converts it to UTF-8 and the tests can search it with
// UTF-8 literals. If iconv is absent or fails, the output is empty and every search made on it
// fails.
std::string DecodedReport(const QString& folder) {
    QProcess iconv;
    iconv.start("iconv", {"-f", "GBK", "-t", "UTF-8", QDir(folder).filePath("图片说明.html")});
    iconv.waitForFinished();
    return iconv.readAllStandardOutput().toStdString();
}

}  // namespace

class WindowRulesTest : public QObject {
    Q_OBJECT
private slots:
    // Forty rows are more than the list shows at once, so the last row being in view and the first
    // being out of view proves the list scrolled after the add.
    void AddedFilesScrollTheListToItsEnd() {
        QTemporaryDir sources;
        Window window;
        window.form->show();
        auto* list = window.Find<QListWidget>("ListBox1");
        // The fake file dialog is handed the 40 paths, and Button11Click then adds them.
        window.fakes.dialogs.Pictures.push_back(Pictures(sources.path(), 40));
        window.form->Button11Click();
        QCOMPARE(list->count(), 40);
        QVERIFY(RowInView(*list, 39));
        QVERIFY(!RowInView(*list, 0));

        // A drop too, after scrolling back up.
        list->scrollToTop();
        QDir(sources.path()).mkdir("more");
        Pictures(QDir(sources.path()).filePath("more"), 3);
        // The dropped folder holds the 3 new pictures, so the count goes from 40 to 43 and the new
        // last row is 42.
        window.form->WMDropFiles({QDir(sources.path()).filePath("more").toStdString()});
        QCOMPARE(list->count(), 43);
        QVERIFY(RowInView(*list, 42));
    }

    void FocusStartsOnTheHiddenEditSoArrowsSwitchNoTab() {
        Window window;
        // The window must be active before QApplication::focusWidget reports the widget that holds
        // focus.
        QVERIFY(ShowAndWaitUntilActive(*window.form));
        QCOMPARE(QApplication::focusWidget(), window.Find<QWidget>("EditFocus"));
        // A Right arrow sent to the focused edit must leave the tab control on its first page.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(window.Find<QTabWidget>("sPageControl1")->currentIndex(), 0);
    }

    void TypeToFindTakesTheFirstLineThatBeginsWithTheText() {
        QTemporaryDir sources;
        Window window;
        window.form->show();
        auto* list = window.Find<QListWidget>("ListBox1");
        window.fakes.dialogs.Pictures.push_back(Pictures(sources.path(), 12));
        window.form->Button11Click();
        ImageList& model = window.form->List1();
        model.SetCurrentLine(4);  // 005
        QTest::keyClick(list, Qt::Key_0);
        // The model's current line and the widget's row are both checked, and exactly one item
        // must end up selected in each.
        QCOMPARE(model.CurrentLine(), 0);
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(list->selectedItems().size(), qsizetype{1});
        QVERIFY(model.IsSelected(0));
        // Typed on without a pause: "01" still finds 001 first, "011" finds 011.
        QTest::keyClicks(list, "11");
        QCOMPARE(model.CurrentLine(), 10);
        QCOMPARE(list->selectedItems().size(), qsizetype{1});
    }

    void CtrlAAndDeleteEmptyAFreshList() {
        QTemporaryDir sources;
        Window window;
        QVERIFY(ShowAndWaitUntilActive(*window.form));
        auto* list = window.Find<QListWidget>("ListBox1");
        window.fakes.dialogs.Pictures.push_back(Pictures(sources.path(), 3));
        window.form->Button11Click();
        // Emptying the list first means the second batch goes into a list that has just been
        // cleared.
        window.form->N2Click();  // 清空全部
        QCOMPARE(list->count(), 0);
        window.fakes.dialogs.Pictures.push_back(Pictures(sources.path(), 5));
        window.form->Button11Click();
        // The list needs focus, or the Ctrl+A and Delete keys would go to some other widget.
        list->setFocus();
        QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
        // Ctrl+A must select all 5 rows and Delete must then remove every one of them.
        QCOMPARE(list->selectedItems().size(), qsizetype{5});
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(list->count(), 0);
    }

    // A good picture, a text file named like a JPEG and a JPEG cut short: two written, one named
    // as failed, the cut one flagged; the extra result line reopens the report.
    void ABatchWithFailuresSaysSo() {
        QTemporaryDir sources, output;
        Window window;
        // Three sources are used: one picture that decodes fully, one text file named as a JPEG,
        // and one JPEG cut short.
        const std::string good = WritePicture(sources.path(), "good.bmp");
        const QString fake = QDir(sources.path()).filePath("fake.jpg");
        {
            QFile file(fake);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a picture at all");
        }
        const QString cut = QDir(sources.path()).filePath("cut.jpg");
        {
            // A QImage made this way starts uninitialised, so every pixel is set to a gradient
            // before the picture is saved.
            QImage picture(64, 64, QImage::Format_RGB32);
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x) picture.setPixel(x, y, qRgb(x * 4, y * 4, (x * y) % 256));
            QVERIFY(picture.save(cut, "JPEG", 95));
            QFile file(cut);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // Cutting the file to half its size (integer division) leaves the picture truncated
            // partway through.
            QVERIFY(file.resize(file.size() / 2));
        }
        window.fakes.dialogs.Pictures.push_back({good, fake.toStdString(), cut.toStdString()});
        window.form->Button11Click();
        // The output folder has to be set before Button1Click starts the batch.
        // WaitForCompressBatch then blocks until the report exists.
        window.Find<QLineEdit>("Edit3")->setText(output.path());
        window.form->Button1Click();
        WaitForCompressBatch(*window.form);

        const std::string report = DecodedReport(output.path());
        // Two pictures count as succeeded, the good one and the cut one, while the text file is
        // the one failure. In each report line a full-width space separates the path from its
        // reason.
        QVERIFY2(report.find("<b>Velquo恭喜您，共2张图片处理成功！</b>") != std::string::npos,
                 report.c_str());
        QVERIFY(report.find("<b>共1张图片未能处理：</b><br/>\r\n" + fake.toStdString() +
                            "　无法识别的图片格式 (UnknownImageFormat)<br/>") != std::string::npos);
        QVERIFY(report.find(cut.toStdString() + "　图片已损坏，已尽量处理<br/>") != std::string::npos);
        // The damaged source is still written under the usual output name.
        QVERIFY(QFile::exists(QDir(output.path()).filePath("cut_Velquo压缩.jpg")));

        auto* list = window.Find<QListWidget>("ListBox1");
        const std::string reportFile = window.form->Reports().ReportPath;
        // The list shows the result lines that belong to this report, and the third line is the
        // added summary line.
        QCOMPARE(ShownLines(*list), ResultLines(reportFile, 1));
        QCOMPARE(list->item(2)->text(), QString("⊕1张图片未能处理，详情请查看日志文件！"));
        // The shell's record is cleared first, so only the file opened by this double-click is
        // compared.
        window.fakes.shell.Files.clear();
        window.form->List1().SetCurrentLine(2);
        window.form->ListBox1DblClick();
        QCOMPARE(window.fakes.shell.Files, std::vector<std::string>{reportFile});
    }

    // a.jpg from two folders, a.bmp beside one of them and a source already in the output folder
    // map to one output name: names follow the list from the top, the source keeps its bytes, a
    // file listed twice is written once, and the report counts every line.
    void SameNamedSourcesGiveOneOutputEach() {
        QTemporaryDir sources, output;
        QDir(sources.path()).mkdir("one");
        QDir(sources.path()).mkdir("two");
        const QString one = QDir(sources.path()).filePath("one");
        const QString two = QDir(sources.path()).filePath("two");
        const QString inOutput = QDir(output.path()).filePath("a_Velquo压缩 (2).jpg");
        std::vector<std::string> chosen;
        // Source widths are 20, 40, 60 and 80, in list order. Each output comes out at half its
        // source's width, so the widths below show which source went to which name.
        int width = 20;
        for (const QString& path : {QDir(one).filePath("a.jpg"), QDir(two).filePath("a.jpg"),
                                    QDir(two).filePath("a.bmp"), inOutput}) {
            QVERIFY(
                QImage(width, 10, QImage::Format_RGB32).save(path, path.endsWith(".bmp") ? "BMP" : "JPEG"));
            chosen.push_back(path.toStdString());
            width += 20;
        }
        // The first source is listed a second time. It must still produce only one output, yet the
        // report counts it, which gives 5.
        chosen.push_back(chosen.front());
        // The bytes of the file that already sits in the output folder are read before the run, so
        // they can be compared afterwards.
        QFile kept(inOutput);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        const QByteArray before = kept.readAll();
        kept.close();
        Window window;
        window.fakes.dialogs.Pictures.push_back(chosen);
        window.form->Button11Click();
        window.Find<QLineEdit>("Edit3")->setText(output.path());
        window.form->Button1Click();
        WaitForCompressBatch(*window.form);

        // The listing is sorted by name. It holds four outputs, the untouched existing file and
        // the report.
        QCOMPARE(
            QDir(output.path()).entryList(QDir::Files, QDir::Name),
            (QStringList{"a_Velquo压缩 (2).jpg", "a_Velquo压缩 (2)_Velquo压缩.jpg", "a_Velquo压缩 (3).jpg",
                         "a_Velquo压缩 (4).jpg", "a_Velquo压缩.jpg", "图片说明.html"}));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), before);
        const auto widthOf = [&](const char* name) {
            return QImage(QDir(output.path()).filePath(name)).width();
        };
        QCOMPARE(widthOf("a_Velquo压缩.jpg"), 10);
        QCOMPARE(widthOf("a_Velquo压缩 (3).jpg"), 20);
        QCOMPARE(widthOf("a_Velquo压缩 (4).jpg"), 30);
        QCOMPARE(widthOf("a_Velquo压缩 (2)_Velquo压缩.jpg"), 40);
        QVERIFY(DecodedReport(output.path()).find("共5张图片处理成功") != std::string::npos);
    }

    void TheReportTimeFollowsTheSystemLocale() {
        const QLocale locale = QLocale::system();
        // The text must begin with the system locale's short date and a space, and more text (the
        // time) must follow it.
        const QString date = locale.toString(QDate::currentDate(), QLocale::ShortFormat);
        const std::string text = LocaleClock().LocalDateTimeText();
        QVERIFY2(QString::fromStdString(text).startsWith(date + " "), text.c_str());
        QVERIFY(QString::fromStdString(text).size() > date.size() + 1);
    }

    void QtsOwnDialogsSpeakChinese() {
        const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        // The test is skipped, not failed, when Qt's Chinese catalogue is missing from Qt's
        // translations path.
        if (!QFile::exists(QDir(folder).filePath("qtbase_zh_CN.qm")))
            QSKIP("Qt's zh_CN translations are not installed (qt6-translations-l10n)");
        LoadQtTranslations(*QCoreApplication::instance());
        // Once the translations are loaded, the button texts of Qt's own platform dialogs come
        // back in Chinese.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("取消"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Open"), QString("打开"));
    }

    // At the window's fixed size, with the fonts the machine has: every item of every drop-down box
    // fits beside its arrow ("100" in the 45-pixel opacity box), every label, button and check box
    // its caption.
    void EveryControlFitsItsText() {
        Window window;
        window.form->show();
        for (QComboBox* box : window.form->findChildren<QComboBox*>()) {
            // initFrom copies the widget's state, font and palette but not the combo-box-only
            // editable flag, so that flag is set by hand before the style measures the edit field.
            QStyleOptionComboBox option;
            option.initFrom(box);
            option.editable = box->isEditable();
            const QRect field =
                box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
            // A margin of 4 pixels is kept for an editable box and 2 otherwise. Each item's text
            // advance must fit in what remains.
            const int room = field.width() - (box->isEditable() ? 4 : 2);
            for (int i = 0; i < box->count(); ++i)
                QVERIFY2(box->fontMetrics().horizontalAdvance(box->itemText(i)) <= room,
                         qPrintable(box->objectName() + ": " + box->itemText(i)));
        }
        for (QLabel* label : window.form->findChildren<QLabel*>()) {
            // Labels are skipped when they are empty, wrap their text or show a pixmap, because
            // one line's advance does not measure them.
            if (label->text().isEmpty() || label->wordWrap() || !label->pixmap().isNull()) continue;
            QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(),
                     qPrintable(label->objectName() + ": " + label->text()));
        }
        // Each button must fit its caption with 8 pixels to spare.
        for (QPushButton* button : window.form->findChildren<QPushButton*>())
            QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) + 8 <= button->width(),
                     qPrintable(button->objectName() + ": " + button->text()));
        // A check box's caption beside its box: the style's own measure of what it needs.
        for (QCheckBox* box : window.form->findChildren<QCheckBox*>())
            QVERIFY2(box->sizeHint().width() <= box->width() && box->sizeHint().height() <= box->height(),
                     qPrintable(box->objectName() + ": " + box->text() + QString(" needs %1 x %2").arg(box->sizeHint().width()).arg(box->sizeHint().height())));
    }

    void TheFolderPickerStartsAtTheNearestFolderThatExists() {
        QTemporaryDir dir;
        const std::string root = dir.path().toStdString();
        // An existing folder is returned as it is. A missing path climbs to its nearest existing
        // ancestor, and an empty path gives an empty result.
        QCOMPARE(NearestExistingFolder(root), root);
        QCOMPARE(NearestExistingFolder(root + "/missing/deeper"), root);
        QCOMPARE(NearestExistingFolder(""), std::string());
    }
};

// QTEST_MAIN builds the QApplication and runs every private slot. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(WindowRulesTest)
#include "WindowRulesTest.moc"
