// The compress tab's "更多设置…" dialog: it shows and gives back every further choice, the
// window remembers what it confirms in the user's settings (group "compress") and reads it at the
// next start, the tab says while any is on, and a batch runs with them. The tab's own controls
// are untouched by all of it.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "AppTestSupport.h"
#include "app/CompressMoreDialog.h"
#include "app/CompressMoreSettings.h"
#include "compress/TargetGeometry.h"
#include "files/Paths.h"
#include "imaging/formats/ImageDecoder.h"

using namespace velquo;
using namespace velquo::test;

namespace {

MoreCompressChoices Everything() {
    MoreCompressChoices choices;
    choices.SizeMode = Sizing::Fill;
    choices.BoxWidth = 120;
    choices.BoxHeight = 80;
    choices.Output.NoEnlarge = true;
    choices.Output.NeverLarger = true;
    choices.Output.Progressive = true;
    choices.Output.OptimizeCoding = true;
    choices.Output.Strip = StripMetadata::Gps;
    choices.Output.KeepDates = true;
    return choices;
}

}  // namespace

class MoreSettingsTest : public QObject {
    Q_OBJECT
private slots:
    // Settings go to a folder of the test's own, never to the user's.
    void initTestCase() {
        QVERIFY(settingsFolder_.isValid());
        QCoreApplication::setOrganizationName("VelquoTest");
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder_.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsFolder_.path());
    }
    void init() { QSettings().clear(); }

    void TheDialogGivesBackWhatItShows() {
        MoreCompressChoices webp;
        webp.SizeMode = Sizing::Height;
        webp.BoxHeight = 700;
        webp.Output.Format = OutputFormat::Webp;
        webp.Output.Strip = StripMetadata::All;
        MoreCompressChoices width;
        width.SizeMode = Sizing::Width;
        width.BoxWidth = 1024;
        for (const MoreCompressChoices& choices : {MoreCompressChoices{}, Everything(), webp, width}) {
            CompressMoreDialog dialog;
            dialog.SetChoices(choices);
            QVERIFY(dialog.Choices() == choices);
        }
        CompressMoreDialog dialog;
        dialog.SetChoices(Everything());
        // WebP has no JPEG coding and keeps no JPEG source: those boxes go grey and count for nothing.
        dialog.findChild<QComboBox*>("FormatBox")->setCurrentIndex(1);
        QVERIFY(!dialog.findChild<QWidget*>("ProgressiveCheck")->isEnabled());
        QVERIFY(!dialog.findChild<QWidget*>("NeverLargerCheck")->isEnabled());
        QVERIFY(!dialog.Choices().Output.Progressive && !dialog.Choices().Output.NeverLarger);
        // The tab's own size needs no pixels; a width needs only the width.
        dialog.findChild<QComboBox*>("SizeModeBox")->setCurrentIndex(0);
        QVERIFY(!dialog.findChild<QSpinBox*>("BoxWidthBox")->isEnabled());
        dialog.findChild<QComboBox*>("SizeModeBox")->setCurrentIndex(1);
        QVERIFY(dialog.findChild<QSpinBox*>("BoxWidthBox")->isEnabled());
        QVERIFY(!dialog.findChild<QSpinBox*>("BoxHeightBox")->isEnabled());
        dialog.findChild<QPushButton*>("ResetButton")->click();
        QVERIFY(dialog.Choices() == MoreCompressChoices{});
    }

    void RememberedBetweenRunsAndShownOnTheTab() {
        {
            Window window;
            QVERIFY(window.form->MoreChoices() == MoreCompressChoices{});
            QVERIFY(!window.Find<QLabel>("sLabel18")->isVisibleTo(window.form.get()));
            window.form->SetMoreChoices(Everything());
        }
        QCOMPARE(QSettings().value("compress/sizeMode").toInt(), int(Sizing::Fill));
        Window again;
        QVERIFY(again.form->MoreChoices() == Everything());
        auto* label = again.Find<QLabel>("sLabel18");
        QVERIFY(label->isVisibleTo(again.form.get()));
        QVERIFY2(label->toolTip().contains("填满 120×80（裁切）") && label->toolTip().contains("去除GPS"),
                 qPrintable(label->toolTip()));
        // The button says it too, in bold, and its caption still fits.
        auto* button = again.Find<QPushButton>("sBitBtn5");
        QVERIFY(button->font().bold());
        QVERIFY(button->fontMetrics().horizontalAdvance(button->text()) + 8 <= button->width());
        // The tab's own controls keep their start-up values.
        QCOMPARE(again.Find<QComboBox>("ComboBox1")->currentText(), QString("50"));
        QCOMPARE(again.Find<QComboBox>("ComboBox3")->currentText(), QString("90"));
        again.form->SetMoreChoices({});
        QVERIFY(!label->isVisibleTo(again.form.get()));
    }

    // The note keeps the margins of the row below it inside their frame, and it tells the two
    // choices a reader could take for each other in words of their own, the words that head the
    // dialog's boxes for them.
    void TheNoteKeepsItsFramesMarginsAndTellsNoEnlargeFromNeverLarger() {
        MoreCompressChoices both;
        both.SizeMode = Sizing::Fit;
        both.BoxWidth = 1920;
        both.BoxHeight = 1080;
        both.Output.NoEnlarge = true;
        both.Output.NeverLarger = true;
        Window window;
        window.form->SetMoreChoices(both);
        auto* note = window.Find<QLabel>("sLabel18");
        const QRect frame = window.Find<QWidget>("sGroupBox1")->geometry();
        const QRect first = window.Find<QWidget>("sLabel1")->geometry();
        const QRect last = window.Find<QWidget>("Edit3")->geometry();
        QCOMPARE(note->parentWidget(), window.Find<QWidget>("sGroupBox1")->parentWidget());
        QVERIFY2(note->x() >= frame.x() + first.x(), qPrintable(QString::number(note->x())));
        QVERIFY2(note->geometry().right() <= frame.x() + last.right(),
                 qPrintable(QString::number(note->geometry().right())));
        QVERIFY(note->fontMetrics().horizontalAdvance(note->text()) <= note->width());

        const QString told = note->toolTip();
        QVERIFY2(told == "更多设置：放入 1920×1080，不放大，文件不大于原图", qPrintable(told));
        CompressMoreDialog dialog;
        for (const auto& [box, words] :
             {std::pair{"NoEnlargeCheck", "不放大"}, std::pair{"NeverLargerCheck", "文件不大于原图"}}) {
            const QString text = dialog.findChild<QCheckBox*>(box)->text();
            QVERIFY2(text.startsWith(QString(words) + "："), qPrintable(text));
        }
    }

    void UnreadableSettingsCountAsOff() {
        QSettings settings;
        settings.setValue("compress/sizeMode", 9);
        settings.setValue("compress/format", "gif");
        settings.setValue("compress/strip", -1);
        settings.setValue("compress/boxWidth", 0);
        QVERIFY(LoadMoreChoices(settings) == MoreCompressChoices{});
        settings.setValue("compress/sizeMode", int(Sizing::Fit));  // a box without its sides
        QVERIFY(LoadMoreChoices(settings) == MoreCompressChoices{});
    }

    void TheButtonOpensTheDialogAndItsChoicesRunTheBatch() {
        QTemporaryDir sources, output;
        const std::string picture = WritePicture(sources.path(), "photo.png", 400, 300);
        Window window;
        // Confirm the dialog once it is up, with WebP chosen and a box to fill.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QString("更多设置"));
            dialog->findChild<QComboBox*>("SizeModeBox")->setCurrentIndex(4);
            dialog->findChild<QSpinBox*>("BoxWidthBox")->setValue(100);
            dialog->findChild<QSpinBox*>("BoxHeightBox")->setValue(100);
            dialog->findChild<QComboBox*>("FormatBox")->setCurrentIndex(1);
            dialog->findChild<QPushButton*>("OkButton")->click();
        });
        window.Find<QPushButton>("sBitBtn5")->click();
        QCOMPARE(int(window.form->MoreChoices().SizeMode), int(Sizing::Fill));
        QVERIFY(window.form->MoreChoices().Output.Format == OutputFormat::Webp);

        window.Find<QLineEdit>("Edit3")->setText(output.path());
        window.fakes.dialogs.Pictures.push_back({picture});
        window.form->Button11Click();
        window.form->Button1Click();
        WaitForCompressBatch(*window.form);
        const QString written = QDir(output.path()).filePath("photo_Velquo压缩.webp");
        QVERIFY2(QFileInfo::exists(written), qPrintable(written));
        const Raster pixels = LoadImageFile(PathFromUtf8(written.toStdString()));
        QCOMPARE(pixels.Width, 100);
        QCOMPARE(pixels.Height, 100);
        QVERIFY(window.fakes.errors.Errors.empty());

        // Cancelled, the dialog changes nothing.
        QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
        window.Find<QPushButton>("sBitBtn5")->click();
        QVERIFY(window.form->MoreChoices().Output.Format == OutputFormat::Webp);
    }

private:
    QTemporaryDir settingsFolder_;
};

QTEST_MAIN(MoreSettingsTest)
#include "MoreSettingsTest.moc"
