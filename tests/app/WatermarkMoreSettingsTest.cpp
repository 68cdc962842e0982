// The watermark tab's dialog for a text, sizes and tiles: its live preview on the first listed
// picture, the choices kept between runs (and the tab's own controls not), and a run with them.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <QTextCursor>
#include <QThread>
#include <condition_variable>
#include <mutex>

#include "AppTestSupport.h"
#include "app/WatermarkMoreSettings.h"
#include "app/WatermarkPreview.h"
#include "app/WatermarkSettingsStore.h"
#include "support/TestFonts.h"
#include "watermark/Mark.h"
#include "watermark/MarkPreview.h"

using namespace velquo;
using namespace velquo::test;

namespace {

// Pixels of the preview that differ from the plain picture's.
int ChangedPixels(const QImage& shown, const QImage& plain) {
    int changed = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) changed += shown.pixel(x, y) != plain.pixel(x, y);
    return changed;
}

MarkChoices TextChoices() {
    MarkChoices choices;
    choices.Kind = MarkKind::Text;
    choices.Text = "版权所有 某某摄影";
    choices.Font = ChineseFontFile().value_or("");
    choices.TextPercent = 8;
    return choices;
}

// Runs the event loop until the dialog's preview shows its newest choices (no time limit of its
// own: the test runner's is the only one).
void WaitForPreview(WatermarkMoreSettings& dialog) {
    while (dialog.PreviewPending()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// A catalog of the given files that holds each lookup made on a worker thread until the test lets
// them all go, and notes a lookup made on the window's thread (where it would freeze the window).
class GatedCatalog : public FontCatalog {
public:
    explicit GatedCatalog(std::vector<std::string> files) : inner_(std::move(files)) {}
    std::optional<FontFile> FontNamed(std::string_view family) override {
        Pass();
        return inner_.FontNamed(family);
    }
    std::vector<FontFile> FontsFor(char32_t c) override {
        Pass();
        return inner_.FontsFor(c);
    }
    std::vector<std::string> DefaultFamilies() const override { return inner_.DefaultFamilies(); }

    void Open() {
        const std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    // Returns once a lookup waits at the gate.
    void WaitUntilHeld() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return held_ > 0; });
    }
    int Lookups() {
        const std::lock_guard lock(mutex_);
        return lookups_;
    }
    bool AskedOnWindowThread() {
        const std::lock_guard lock(mutex_);
        return onWindowThread_;
    }

private:
    void Pass() {
        std::unique_lock lock(mutex_);
        ++lookups_;
        if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
            onWindowThread_ = true;
            return;
        }
        ++held_;
        changed_.notify_all();
        changed_.wait(lock, [&] { return open_; });
        --held_;
    }

    FixedFontCatalog inner_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
    int held_ = 0, lookups_ = 0;
    bool onWindowThread_ = false;
};

// Confirms the dialog that opens next, after changing it as change says.
void AnswerNextDialog(const std::function<void(WatermarkMoreSettings&)>& change) {
    QTimer::singleShot(0, [change] {
        auto* dialog = qobject_cast<WatermarkMoreSettings*>(QApplication::activeModalWidget());
        QVERIFY(dialog != nullptr);
        change(*dialog);
        dialog->accept();
    });
}

}  // namespace

class WatermarkMoreSettingsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { QSettings().remove("watermark"); }
    void cleanup() { QSettings().remove("watermark"); }

    void PreviewShowsTheMarkOnTheFirstListedPicture() {
        if (!ChineseFontFile()) QSKIP("fonts-wqy-zenhei is not installed");
        QTemporaryDir folder;
        const std::string photo = WritePicture(folder.path(), "photo.png", 800, 600);
        const std::string mark = WritePicture(folder.path(), "mark.png", 120, 40);
        WatermarkMoreSettings dialog(TextChoices(), PreviewSubject{photo, mark, 1, 0});
        dialog.RefreshNow();
        WaitForPreview(dialog);
        auto* preview = dialog.findChild<WatermarkPreview*>("WatermarkPreview");
        const QImage text = preview->Picture();
        QCOMPARE(text.size(), QSize(360, 270));
        QVERIFY(preview->Note().isEmpty());

        // The plain picture, for comparison: the preview draws the text at the bottom right only.
        MarkChoices none = TextChoices();
        none.Kind = MarkKind::Picture;
        WatermarkMoreSettings plainDialog(
            none, PreviewSubject{photo, folder.filePath("absent.png").toStdString(), 1, 0});
        const PreviewPicture base = LoadPreviewPicture(photo, 360, 270);
        int inCorner = 0, elsewhere = 0;
        for (int y = 0; y < 270; ++y)
            for (int x = 0; x < 360; ++x) {
                const bool changed = (text.pixel(x, y) & 0xFFFFFF) != (base.Pixels.At(x, y) & 0xFFFFFF);
                (x > 120 && y > 200 ? inCorner : elsewhere) += changed;
            }
        QVERIFY2(inCorner > 200, qPrintable(QString::number(inCorner)));
        QCOMPARE(elsewhere, 0);

        // Tiles change it all over; a missing character says which.
        dialog.findChild<QCheckBox*>("MarkTile")->setChecked(true);
        dialog.RefreshNow();
        WaitForPreview(dialog);
        QVERIFY(ChangedPixels(preview->Picture(), text) > 2000);
        dialog.findChild<QPlainTextEdit*>("MarkText")->setPlainText(QString::fromUcs4(U"水印 \U0010FFFD"));
        dialog.RefreshNow();
        WaitForPreview(dialog);
        QVERIFY(preview->Picture().isNull());
        QVERIFY2(preview->Note().contains("U+10FFFD"), qPrintable(preview->Note()));

        // The picture mark, whose file the "水印:" box names.
        dialog.findChild<QRadioButton*>("MarkKindPicture")->setChecked(true);
        dialog.RefreshNow();
        WaitForPreview(dialog);
        QVERIFY(!preview->Picture().isNull());
        plainDialog.RefreshNow();
        WaitForPreview(plainDialog);
        QVERIFY2(plainDialog.findChild<WatermarkPreview*>("WatermarkPreview")->Note().contains("不存在"),
                 "a missing watermark picture is said");
    }

    // The preview is made on a worker thread: while it is being made the dialog takes keys and its
    // event loop runs; requests made meanwhile are gathered, the newest alone is made next, and
    // what the preview then shows is the newest choices.
    void PreviewIsMadeOffTheWindowsThreadAndTheNewestWins() {
        if (!ChineseFontFile()) QSKIP("fonts-wqy-zenhei is not installed");
        auto catalog = std::make_shared<GatedCatalog>(std::vector<std::string>{*ChineseFontFile()});
        struct OpenOnExit {
            GatedCatalog& gate;
            ~OpenOnExit() { gate.Open(); }
        } openOnExit{*catalog};
        MarkChoices choices = TextChoices();
        choices.Font = "WenQuanYi Zen Hei";  // a family: a lookup in the catalog
        WatermarkMoreSettings dialog(choices, PreviewSubject{}, nullptr, catalog);
        QVERIFY2(!catalog->AskedOnWindowThread(), "the preview's font lookup ran on the window's thread");
        catalog->WaitUntilHeld();

        // The first preview is held in its lookup; the dialog goes on.
        auto* text = dialog.findChild<QPlainTextEdit*>("MarkText");
        text->moveCursor(QTextCursor::End);
        QTest::keyClicks(text, "A");
        dialog.RefreshNow();
        QTest::keyClicks(text, "BC");
        dialog.RefreshNow();
        QCOMPARE(text->toPlainText(), QString("版权所有 某某摄影ABC"));
        bool timerRan = false;
        QTimer::singleShot(0, &dialog, [&timerRan] { timerRan = true; });
        while (!timerRan) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        auto* preview = dialog.findChild<WatermarkPreview*>("WatermarkPreview");
        QVERIFY(preview->Picture().isNull());
        QVERIFY(dialog.PreviewPending());

        catalog->Open();
        WaitForPreview(dialog);
        QVERIFY(!catalog->AskedOnWindowThread());
        QCOMPARE(catalog->Lookups(), 2);  // the first preview and the newest; the one between passed over

        FixedFontCatalog same({*ChineseFontFile()});
        Mark mark(OptionsOf(dialog.Choices()), "", &same);
        const Raster expected = PreviewWithMark(SamplePreviewPicture(360, 270), mark, 1, 0);
        const QImage shown = preview->Picture();
        QCOMPARE(shown.size(), QSize(expected.Width, expected.Height));
        int differ = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) differ += shown.pixel(x, y) != expected.At(x, y);
        QCOMPARE(differ, 0);
    }

    // The choices made in the dialog are kept for the next start; the tab's controls are not.
    void ChoicesAreKeptBetweenRuns() {
        {
            Window window;
            auto* summary = window.Find<QLabel>("WatermarkMarkSummary");
            QCOMPARE(summary->text(), QString("图片水印"));
            window.Find<QComboBox>("sComboBox3")->setCurrentIndex(3);
            AnswerNextDialog([](WatermarkMoreSettings& dialog) {
                dialog.findChild<QRadioButton*>("MarkKindText")->setChecked(true);
                dialog.findChild<QPlainTextEdit*>("MarkText")->setPlainText("仅供办理业务使用");
                dialog.findChild<QCheckBox*>("MarkTile")->setChecked(true);
                dialog.findChild<QSpinBox*>("MarkAngle")->setValue(45);
                dialog.findChild<QSpinBox*>("MarkGap")->setValue(12);
            });
            window.Find<QPushButton>("WatermarkMoreButton")->click();
            QCOMPARE(summary->text(), QString("文字水印 · 平铺"));
        }
        const MarkChoices kept = LoadMarkChoices();
        QCOMPARE(kept.Kind, MarkKind::Text);
        QCOMPARE(kept.Text, std::string("仅供办理业务使用"));
        QVERIFY(kept.Tile);
        QCOMPARE(kept.AngleDegrees, 45);
        QCOMPARE(kept.GapPercent, 12);

        Window again;
        QCOMPARE(again.Find<QLabel>("WatermarkMarkSummary")->text(), QString("文字水印 · 平铺"));
        QCOMPARE(again.Find<QComboBox>("sComboBox3")->currentIndex(), 0);
        QCOMPARE(again.Find<QComboBox>("sComboBox1")->currentIndex(), 0);

        // A cancelled dialog keeps what was there.
        QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
        again.Find<QPushButton>("WatermarkMoreButton")->click();
        QCOMPARE(LoadMarkChoices(), kept);
    }

    // Opened from the window, under its style sheet, the dialog's buttons keep the system's usual
    // size: without an icon (every button on Windows) they would shrink to their text.
    void ButtonsKeepTheirUsualSizeUnderTheWindowsLook() {
        Window window;
        QList<QSize> sizes;
        QTimer::singleShot(0, [&sizes] {
            auto* dialog = qobject_cast<WatermarkMoreSettings*>(QApplication::activeModalWidget());
            QVERIFY(dialog != nullptr);
            for (QAbstractButton* button : dialog->findChild<QDialogButtonBox*>()->buttons())
                sizes << button->size();
            dialog->reject();
        });
        window.Find<QPushButton>("WatermarkMoreButton")->click();
        QCOMPARE(sizes.size(), 2);
        for (const QSize& size : sizes)
            QVERIFY2(size.width() >= 75 && size.height() >= 25,
                     qPrintable(QString("%1 × %2").arg(size.width()).arg(size.height())));
    }

    // Out-of-range numbers in the settings (edited by hand) are brought within range.
    void KeptNumbersAreBroughtWithinRange() {
        QSettings settings;
        settings.beginGroup("watermark");
        settings.setValue("kind", "text");
        settings.setValue("textPercent", 500);
        settings.setValue("angle", -9999);
        settings.setValue("colour", "not a colour");
        settings.endGroup();
        settings.sync();
        const MarkChoices loaded = LoadMarkChoices();
        QCOMPARE(loaded.Kind, MarkKind::Text);
        QCOMPARE(loaded.TextPercent, 100);
        QCOMPARE(loaded.AngleDegrees, -360);
        QCOMPARE(loaded.Colour, 0xFFFFFFu);
    }

    // A run from the window with a text mark draws it on every picture.
    void RunsWithATextMark() {
        if (!ChineseFontFile()) QSKIP("fonts-wqy-zenhei is not installed");
        SaveMarkChoices(TextChoices());
        QTemporaryDir sources, output;
        Window window;
        const std::string a = WritePicture(sources.path(), "a.png", 400, 300);
        window.Find<QTabWidget>("sPageControl1")->setCurrentIndex(1);
        window.form->WMDropFiles({a});
        window.Find<QLineEdit>("sEdit1")->setText(output.path());
        window.Find<QLineEdit>("sEdit2")->setText(QDir(sources.path()).filePath("no-picture-needed.png"));
        window.form->sBitBtn3Click();
        QVERIFY(window.fakes.dialogs.Messages.empty());
        const QImage out(QDir(output.path()).filePath("a_Velquo水印.png"), "JPEG");
        QCOMPARE(out.size(), QSize(400, 300));
        int white = 0;
        for (int y = 250; y < 300; ++y)
            for (int x = 200; x < 400; ++x) white += qGray(out.pixel(x, y)) > 230;
        QVERIFY2(white > 100, qPrintable(QString::number(white)));
    }
};

QTEST_MAIN(WatermarkMoreSettingsTest)
#include "WatermarkMoreSettingsTest.moc"
