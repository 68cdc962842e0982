// Keys, menus and the small handlers: Ctrl+A, ".", the Delete shortcut, the size box refill, the
// digit filter, the link rules, the folder pickers, the share panel and the website label.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "AppTestSupport.h"
#include "app/OpenPictureFilter.h"
#include "app/ShareText.h"
#include "lists/LinkRules.h"
#include "report/ReportTemplate.h"
#include "text/PackedText.h"
#include "text/PackedTexts.h"

using namespace velquo;
using namespace velquo::test;

namespace {

std::vector<int> SelectedRows(const QListWidget& list) {
    std::vector<int> rows;
    for (int i = 0; i < list.count(); ++i)
        if (list.item(i)->isSelected()) rows.push_back(i);
    return rows;
}

QStringList Items(const QComboBox& box) {
    QStringList items;
    for (int i = 0; i < box.count(); ++i) items << box.itemText(i);
    return items;
}

}  // namespace

class KeysAndMenusTest : public QObject {
    Q_OBJECT
private slots:
    void CtrlASelectsEveryLineOfTheListWithTheFocus() {
        Window window;
        auto* list = window.Find<QListWidget>("ListBox2");
        QTest::keyClick(list, Qt::Key_A);
        QVERIFY(SelectedRows(*list).empty());
        QTest::keyClick(list, Qt::Key_B, Qt::ControlModifier);
        QVERIFY(SelectedRows(*list).empty());
        QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(SelectedRows(*list).size(), size_t{11});
        QVERIFY(window.form->List2().IsSelected(0));  // the model holds the selection too
        QVERIFY(SelectedRows(*window.Find<QListWidget>("ListBox1")).empty());

        // The window's own key-down acts on ListBox1, whichever tab is shown.
        window.form->FormKeyDown(Qt::Key_A, true);
        QCOMPARE(SelectedRows(*window.Find<QListWidget>("ListBox1")).size(), size_t{11});
    }

    void FullStopDeletesTheSelectionAndDeleteOnlyWhileTheItemsAreEnabled() {
        Window window;
        QVERIFY(ShowAndWaitUntilActive(*window.form));
        auto* list = window.Find<QListWidget>("ListBox1");
        list->setFocus();
        const auto select = [&](std::initializer_list<int> rows) {
            list->clearSelection();
            for (int row : rows) list->item(row)->setSelected(true);
            list->setCurrentRow(*rows.begin(), QItemSelectionModel::NoUpdate);
        };

        // Items disabled at start: Delete does nothing, "." deletes.
        select({0, 1});
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(list->count(), 11);
        QTest::keyClick(list, Qt::Key_Period);
        QCOMPARE(list->count(), 9);
        QCOMPARE(list->item(0)->text().left(4), QString("001."));

        window.fakes.dialogs.Pictures.push_back({"/p/a.jpg", "/p/b.jpg", "/p/c.jpg", "/p/d.jpg"});
        window.form->Button11Click();
        QVERIFY(window.Find<QAction>("N1")->isEnabled());
        select({1, 3});
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(ShownLines(*list), (std::vector<std::string>{"001. /p/a.jpg", "002. /p/c.jpg"}));

        // Clear all keeps the items enabled; Delete on the empty list does nothing.
        window.form->N2Click();
        QCOMPARE(list->count(), 0);
        QVERIFY(window.Find<QAction>("N2")->isEnabled());
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(list->count(), 0);
    }

    void SizeUnitRefillsTheSizeBox() {
        Window window;
        auto* size = window.Find<QComboBox>("ComboBox1");
        auto* unit = window.Find<QComboBox>("ComboBox2");
        QCOMPARE(size->currentText(), QString("50"));
        size->setEditText("75");
        unit->setCurrentIndex(1);
        window.form->ComboBox2Change();
        QCOMPARE(Items(*size), (QStringList{"1280", "1024", "800", "640", "320", "64"}));
        QCOMPARE(size->currentText(), QString("1024"));
        size->setEditText("333");
        unit->setCurrentIndex(0);
        window.form->ComboBox2Change();
        QCOMPARE(Items(*size), (QStringList{"100", "90", "80", "70", "60", "50", "40", "30", "20", "10"}));
        QCOMPARE(size->currentText(), QString("50"));
    }

    void SettingsBoxesTakeDigitsOnly() {
        Window window;
        QLineEdit* size = window.Find<QComboBox>("ComboBox1")->lineEdit();
        size->clear();
        QTest::keyClicks(size, "7a5");
        QCOMPARE(size->text(), QString("75"));
        QTest::keyClick(size, Qt::Key_Backspace);
        QCOMPARE(size->text(), QString("7"));
        QTest::keyClicks(size, "12345");
        QCOMPARE(size->text(), QString("7123"));  // four characters at most

        QLineEdit* quality = window.Find<QComboBox>("ComboBox3")->lineEdit();
        quality->clear();
        QTest::keyClicks(quality, "9x87.6");
        QCOMPARE(quality->text(), QString("987"));

        // In a drop-down list a typed non-digit does not move the selection.
        auto* unit = window.Find<QComboBox>("ComboBox2");
        unit->setCurrentIndex(1);
        QTest::keyClick(unit, '%');
        QCOMPARE(unit->currentIndex(), 1);

        QCOMPARE(window.Find<QComboBox>("ComboBox3")->currentText(), QString("987"));
        QCOMPARE(window.Find<QComboBox>("sComboBox1")->currentText(), QString("100"));
        QCOMPARE(window.Find<QComboBox>("sComboBox3")->currentText(), QString("右下"));
    }

    void LinkRules_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("address");
        const auto url = [](std::string_view packed) { return QString::fromStdString(UnpackText(packed)); };
        QTest::newRow("IP help line") << "　IP地址查询 　 (双击使用) " << url(packed::IpLookupUrl);
        QTest::newRow("pinyin help line") << "　拼音/五笔查询 (双击使用) " << url(packed::PinyinLookupUrl);
        QTest::newRow("site marker") << QString::fromStdString(UnpackText(packed::SiteEntryText))
                                     << url(packed::LatestVersionUrl);
        QTest::newRow("latest version text") << "Velquo最新版本" << url(packed::LatestVersionUrl);
        QTest::newRow("training") << "Ondrel培训系统" << url(packed::TrainingSiteUrl);
        QTest::newRow("first rule wins")
            << "IP地址查询 拼音/五笔查询 velquo.example" << url(packed::LatestVersionUrl);
        QTest::newRow("file entry holding a link text")
            << "001. /home/IP地址查询/a.jpg" << url(packed::IpLookupUrl);
        QTest::newRow("empty line") << "" << QString();
        QTest::newRow("heading") << "⊕实用工具" << QString();
    }
    void LinkRules() {
        QFETCH(QString, line);
        QFETCH(QString, address);
        Window window;
        for (ImageList* list : {&window.form->List1(), &window.form->List2()}) {
            list->Clear();
            list->Append(line.toStdString());
            list->SetCurrentLine(0);
        }
        window.form->ListBox1DblClick();
        window.form->ListBox2DblClick();
        const std::vector<std::string> expected =
            address.isEmpty() ? std::vector<std::string>{}
                              : std::vector<std::string>{address.toStdString(), address.toStdString()};
        QCOMPARE(window.fakes.shell.Addresses, expected);
        QVERIFY(window.fakes.shell.Files.empty());
    }

    void ResultLineWinsOverALinkTextAndNoCurrentLineDoesNothing() {
        Window window;
        ImageList& list = window.form->List1();
        list.Clear();
        list.Append("　/out/图片说明.html IP地址查询 (双击这里查看)");
        list.SetCurrentLine(ImageList::NoLine);
        window.form->ListBox1DblClick();
        QVERIFY(window.fakes.shell.Files.empty() && window.fakes.shell.Addresses.empty());
        list.SetCurrentLine(0);
        window.form->ListBox1DblClick();
        QCOMPARE(window.fakes.shell.Files.size(), size_t{1});
        QVERIFY(window.fakes.shell.Addresses.empty());
    }

    void SharePanelCopiesItsThreeLines() {
        Window window;
        auto* panel = window.Find<QWidget>("sPanel1");
        auto* memo = window.Find<QPlainTextEdit>("sMemo1");
        QVERIFY(panel->isHidden());
        window.form->sBitBtn1Click();
        window.form->sBitBtn1Click();
        QVERIFY(!panel->isHidden());

        const std::string text = ShareText();
        QCOMPARE(std::count(text.begin(), text.end(), '\n'), 3);
        QVERIFY(text.find(WebsiteAddress() + "/TuPian\n") != std::string::npos);
        window.form->sSpeedButton3Click();
        QCOMPARE(window.fakes.clipboard.Texts, std::vector<std::string>{text});
        QCOMPARE(memo->textCursor().selectedText().size(), memo->toPlainText().size());

        // A click anywhere in the memo copies too; an edit lasts.
        memo->setPlainText("edited\n");
        QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(window.fakes.clipboard.Texts.back(), std::string("edited\n"));
        QVERIFY(memo->textCursor().hasSelection());

        window.form->sSpeedButton2Click();
        QVERIFY(panel->isHidden());
    }

    void FolderPickersAndThePictureField() {
        Window window;
        auto* edit3 = window.Find<QLineEdit>("Edit3");
        const QString before = edit3->text();
        window.form->Edit3Click();  // cancelled
        QCOMPARE(edit3->text(), before);
        window.fakes.dialogs.Folder = "/chosen/folder";
        QTest::mouseClick(edit3, Qt::LeftButton);
        QCOMPARE(edit3->text(), QString("/chosen/folder"));
        window.form->sEdit1Click();
        QCOMPARE(window.Find<QLineEdit>("sEdit1")->text(), QString("/chosen/folder"));
        QCOMPARE(window.fakes.dialogs.FolderTitles,
                 (std::vector<std::string>{"选择备份文件存放目录", "选择备份文件存放目录",
                                           "选择备份文件存放目录"}));
        // Each picker opens at the folder its field names (the dialog goes up to one that exists).
        QCOMPARE(
            window.fakes.dialogs.FolderStarts,
            (std::vector<std::string>{before.toStdString(), before.toStdString(), before.toStdString()}));

        auto* picture = window.Find<QLineEdit>("sEdit2");
        const QString initial = picture->text();
        window.form->sEdit2Click();  // cancelled
        QCOMPARE(picture->text(), initial);
        window.fakes.dialogs.Pictures.push_back({"/a/very/long/path/to/the/mark.png", "/second.png"});
        window.form->sEdit2Click();
        QCOMPARE(picture->text(), QString("/a/very/long/path/to/the/mark.png"));
        QCOMPARE(picture->cursorPosition(), picture->text().size());
    }

    void WebsiteLabelOpensTheSiteAndTurnsRedUnderThePointer() {
        Window window;
        auto* label = window.Find<QLabel>("sLabel15");
        QCOMPARE(label->text().toStdString(), WebsiteName());
        window.form->sLabel15MouseMove();
        QVERIFY(label->styleSheet().contains("red"));
        window.form->sLabel15MouseLeave();
        QVERIFY(label->styleSheet().contains("black"));
        QTest::mouseClick(label, Qt::LeftButton);
        QCOMPARE(window.fakes.shell.Addresses, std::vector<std::string>{WebsiteAddress()});
    }

    void OpenDialogFilterKeepsItsFiveChoicesAndTakesTheNewerFormats() {
        QCOMPARE(QtNameFilters(OpenPictureFilter),
                 (QStringList{"All (*.jpg;*.jpeg;*.bmp,*.png;*.heic;*.heif;*.avif;*.webp;*.tif;*.tiff) "
                              "(*.jpg *.jpeg *.bmp *.png *.heic *.heif *.avif *.webp *.tif *.tiff)",
                              "JPEG Image File (*.jpg) (*.jpg)", "JPEG Image File (*.jpeg) (*.jpeg)",
                              "Bitmaps (*.bmp) (*.bmp)", "png (*.png)",
                              "HEIC/HEIF (*.heic;*.heif) (*.heic *.heif)", "AVIF (*.avif) (*.avif)",
                              "WebP (*.webp) (*.webp)", "TIFF (*.tif;*.tiff) (*.tif *.tiff)"}));
    }

    void ControlsCarryTheirHints() {
        Window window;
        const std::pair<const char*, const char*> hints[] = {
            {"Edit3", "单击修改路径"},
            {"sComboBox1", "设置水印透明度"},
            {"sComboBox3", "设置水印的位置"},
            {"sEdit2", "单击选择水印图片"},
            {"sEdit1", "单击修改路径"},
            {"ComboBox1", ""},
            {"Button1", ""},
            {"ListBox1", ""},
        };
        for (const auto& [name, hint] : hints) QCOMPARE(window.Find<QWidget>(name)->toolTip(), QString(hint));
        QCOMPARE(window.form->size(), QSize(481, 336));
    }
};

QTEST_MAIN(KeysAndMenusTest)
#include "KeysAndMenusTest.moc"
