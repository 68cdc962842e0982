// The compress tab's size limit: off when the window opens, and while off every output is the
// byte-for-byte file the plain path writes; on, every output fits within its kilobytes.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <random>

#include "AppTestSupport.h"
#include "compress/CompressImage.h"
#include "compress/OutputName.h"
#include "exif/CopyExif.h"
#include "files/FileIo.h"
#include "imaging/formats/JpegWriter.h"

using namespace velquo;
using namespace velquo::test;

namespace {

QByteArray Contents(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A gradient with noise in it: work for the encoder.
Raster Busy(int width, int height, uint32_t seed) {
    Raster raster(width, height);
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t noise = random() & 0x1F;
            raster.At(x, y) =
                MakeArgb(255, (x * 255 / width) ^ noise, y * 255 / height, ((x + y) * 7 + noise) & 0xFF);
        }
    return raster;
}

// Pictures with work for the encoder: busy JPEGs (with a camera's, which has EXIF, when the
// shared fixtures are there) and a PNG.
std::vector<std::string> BusyPictures(const QString& folder) {
    std::vector<std::string> pictures;
    for (int i = 0; i < 2; ++i) {
        pictures.push_back(PathIn(folder, QString("busy%1.jpg").arg(i)));
        WriteFileAtomically(pictures.back(), EncodeJpeg(Busy(900 + 40 * i, 600, i + 1), {92, false}));
    }
    pictures.push_back(WritePicture(folder, "flat.png", 300, 200));
    const QString camera =
        QDir(VELQUO_SOURCE_DIR "/../shared/fixtures/exif").filePath("ianare_Nikon_D70.jpg");
    if (QFile::exists(camera)) pictures.push_back(QDir::toNativeSeparators(camera).toStdString());
    return pictures;
}

}  // namespace

class SizeLimitTest : public QObject {
    Q_OBJECT
private slots:
    void OffWhenTheWindowOpensAndItsValueFollowsTheSwitch() {
        Window window;
        auto* limit = window.Find<QCheckBox>("sCheckBox1");
        auto* kilobytes = window.Find<QComboBox>("sComboBox4");
        QVERIFY(limit && kilobytes);
        QVERIFY(!limit->isChecked());
        QVERIFY(!kilobytes->isEnabled());
        QCOMPARE(kilobytes->currentText(), QString("200"));
        limit->click();
        QVERIFY(kilobytes->isEnabled());
        // Only digits, at most five of them.
        kilobytes->lineEdit()->clear();
        QTest::keyClicks(kilobytes->lineEdit(), "12x3456");
        QCOMPARE(kilobytes->currentText(), QString("12345"));
        limit->click();
        QVERIFY(!kilobytes->isEnabled());
        QCOMPARE(kilobytes->currentText(), QString("12345"));  // kept for when it is on again
    }

    // Off (as the window opens, and after being on): each output is CompressImage's file with
    // CopyExif's metadata, as the window wrote it before the limit existed.
    void OffLeavesEveryByteAsThePlainPathWritesIt() {
        QTemporaryDir sources, output, plain;
        const std::vector<std::string> pictures = BusyPictures(sources.path());
        const std::string plainDir = plain.path().toStdString() + "/";
        for (const std::string& picture : pictures) {
            const std::string expected = CompressOutputPath(picture, plainDir);
            CompressImage(picture, expected, 90, Sizing::Percent, 50);
            CopyExif(picture, expected);
        }
        Window window;
        auto* limit = window.Find<QCheckBox>("sCheckBox1");
        window.Find<QLineEdit>("Edit3")->setText(output.path());
        for (const bool toggledFirst : {false, true}) {
            if (toggledFirst) {
                limit->click();
                window.Find<QComboBox>("sComboBox4")->setEditText("1");
                limit->click();
            }
            QVERIFY(!limit->isChecked());
            window.fakes.dialogs.Pictures.push_back(pictures);
            window.form->Button11Click();
            window.form->Button1Click();
            WaitForCompressBatch(*window.form);
            const std::string outputDir = output.path().toStdString() + "/";
            for (const std::string& picture : pictures) {
                const QByteArray written = Contents(CompressOutputPath(picture, outputDir));
                QVERIFY2(!written.isEmpty(), picture.c_str());
                QVERIFY2(written == Contents(CompressOutputPath(picture, plainDir)), picture.c_str());
            }
        }
        QVERIFY(window.fakes.errors.Errors.empty());
    }

    void OnKeepsEveryOutputWithinItsKilobytes() {
        QTemporaryDir sources, output;
        const std::vector<std::string> pictures = BusyPictures(sources.path());
        Window window;
        window.Find<QCheckBox>("sCheckBox1")->click();
        window.Find<QComboBox>("sComboBox4")->setEditText("20");
        window.Find<QLineEdit>("Edit3")->setText(output.path());
        window.fakes.dialogs.Pictures.push_back(pictures);
        window.form->Button11Click();
        window.form->Button1Click();
        WaitForCompressBatch(*window.form);
        const std::string outputDir = output.path().toStdString() + "/";
        qint64 largest = 0;
        for (const std::string& picture : pictures) {
            const QFileInfo written(QString::fromStdString(CompressOutputPath(picture, outputDir)));
            QVERIFY2(written.exists(), picture.c_str());
            QVERIFY2(written.size() <= 20 * 1024, qPrintable(written.fileName()));
            largest = std::max(largest, written.size());
        }
        QVERIFY(largest > 15 * 1024);  // the limit was what held the busy pictures back
        QVERIFY(QFile::exists(QDir(output.path()).filePath("图片说明.html")));
        QVERIFY(window.fakes.errors.Errors.empty());
    }
};

QTEST_MAIN(SizeLimitTest)
#include "SizeLimitTest.moc"
