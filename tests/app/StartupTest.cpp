// Start-up: the lines both lists begin with, the title with and without an edition tag, the
// seven-day rule of the share buttons, the start-up picture, and velquo-tag's copies.
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "AppTestSupport.h"
#include "app/ErrorReportText.h"
#include "files/FileTail.h"
#include "lists/HelpLines.h"
#include "text/EditionTag.h"
#include "text/PackedText.h"
#include "text/PackedTexts.h"
#include "text/UrlEncoding.h"

using namespace velquo;
using namespace velquo::test;

namespace {

std::string Title() {
    return UnpackText(packed::TitleText);
}

StartupFacts WithTagText(const std::string& text) {
    StartupFacts facts = OldUntaggedExecutable();
    facts.ExeTail = MakeEditionTail(text, TagKey());
    return facts;
}

}  // namespace

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void BothListsHoldTheirHelpLinesThenTheTwoLinkLines() {
        Window window;
        for (const auto& [name, kind] :
             {std::pair{"ListBox1", ListKind::Compress}, {"ListBox2", ListKind::Watermark}}) {
            std::vector<std::string> expected = HelpLines(kind);
            QCOMPARE(expected.size(), size_t{9});
            for (const std::string& link : LinkLines()) expected.push_back(link);
            QCOMPARE(ShownLines(*window.Find<QListWidget>(name)), expected);
        }
        QCOMPARE(LinkLines().front().rfind("　", 0), size_t{0});
    }

    void TitleFollowsTheEditionTag_data() {
        QTest::addColumn<QByteArray>("tagText");
        QTest::addColumn<QString>("expected");
        const QString title = QString::fromStdString(Title());
        QTest::newRow("no tag") << QByteArray() << title;
        QTest::newRow("name then mark, encoded")
            << QByteArray::fromStdString(EditionTagTextFor("某某学校")) << title + "  [某某学校专用版]";
        QTest::newRow("mark first") << QByteArray::fromStdString(UrlEncode("∮rest")) << title + "  [专用版]";
        QTest::newRow("plus is a space") << QByteArray("A+B%E2%88%AE") << title + "  [A B专用版]";
        QTest::newRow("text after the mark ignored")
            << QByteArray::fromStdString(UrlEncode("甲∮乙∮丙")) << title + "  [甲专用版]";
        QTest::newRow("no mark") << QByteArray::fromStdString(UrlEncode("某某学校")) << title;
        QTest::newRow("percent and one byte at the end: kept undecoded")
            << QByteArray("x+y∮%4") << title + "  [x+y专用版]";
        QTest::newRow("percent and no hex digits: kept undecoded")
            << QByteArray("%zz∮") << title + "  [%zz专用版]";
        QTest::newRow("zero byte ends the text") << QByteArray("a\0b∮", 6) << title;
    }
    void TitleFollowsTheEditionTag() {
        QFETCH(QByteArray, tagText);
        QFETCH(QString, expected);
        Window window(WithTagText(tagText.toStdString()));
        QCOMPARE(window.form->windowTitle(), expected);
    }

    void TagUnderAnotherKeyGivesNoEdition() {
        StartupFacts facts = OldUntaggedExecutable();
        TagKeyBytes other = TagKey();
        other[3] ^= 0x5A;
        facts.ExeTail = MakeEditionTail(EditionTagTextFor("某某学校"), other);
        Window window(facts);
        QCOMPARE(window.form->windowTitle().toStdString(), Title());
    }

    void ShareButtonsAfterSevenDays_data() {
        QTest::addColumn<qint64>("age");
        QTest::addColumn<bool>("created");
        QTest::addColumn<bool>("shown");
        const qint64 hour = 60 * 60;
        QTest::newRow("6 days 23 hours") << 6 * 24 * hour + 23 * hour << true << false;
        QTest::newRow("7 days less a second") << 7 * 24 * hour - 1 << true << false;
        QTest::newRow("exactly 7 days") << 7 * 24 * hour << true << true;
        QTest::newRow("a year") << 365 * 24 * hour << true << true;
        QTest::newRow("created in the future") << -hour << true << false;
        QTest::newRow("birth time unknown: the fallback date") << qint64(0) << false << true;
    }
    void ShareButtonsAfterSevenDays() {
        QFETCH(qint64, age);
        QFETCH(bool, created);
        QFETCH(bool, shown);
        StartupFacts facts;
        facts.Now = 1'700'000'000;
        if (created) facts.ExeCreated = facts.Now - age;
        Window window(facts);
        QCOMPARE(!window.Find<QPushButton>("sBitBtn1")->isHidden(), shown);
        QCOMPARE(!window.Find<QPushButton>("sBitBtn4")->isHidden(), shown);
    }

    void StartupPictureHidesOnceAfterItsTimerOrOnTheAboutTab() {
        Window window;
        QWidget* panel = window.Find<QWidget>("Panel1");
        QCOMPARE(window.form->Timer4Object().interval(), 3000);
        QVERIFY(window.form->Timer4Object().isActive());
        QVERIFY(panel->isVisibleTo(window.form.get()));
        QCOMPARE(window.Find<QLabel>("Image1")->pixmap().size(), QSize(148, 44));
        QCOMPARE(window.Find<QLabel>("Image2")->pixmap().size(), QSize(89, 41));

        window.form->Timer4Timer();
        QVERIFY(!window.form->Timer4Object().isActive());
        QVERIFY(!panel->isVisibleTo(window.form.get()));

        Window early;
        early.form->sBitBtn1Click();
        early.Find<QTabWidget>("sPageControl1")->setCurrentIndex(1);
        QVERIFY(early.Find<QWidget>("Panel1")->isVisibleTo(early.form.get()));
        early.Find<QTabWidget>("sPageControl1")->setCurrentIndex(2);
        QVERIFY(!early.Find<QWidget>("Panel1")->isVisibleTo(early.form.get()));
        QVERIFY(!early.Find<QWidget>("sPanel1")->isVisibleTo(early.form.get()));
        early.form->Timer4Timer();
        QVERIFY(!early.Find<QWidget>("Panel1")->isVisibleTo(early.form.get()));
    }

    void UrlDecodingRule_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("decodes");
        QTest::addColumn<QByteArray>("decoded");
        QTest::newRow("plain") << QByteArray("abc") << true << QByteArray("abc");
        QTest::newRow("double percent") << QByteArray("5%%") << true << QByteArray("5%");
        QTest::newRow("hex either case") << QByteArray("%41%6a") << true << QByteArray("Aj");
        QTest::newRow("plus") << QByteArray("a+b") << true << QByteArray("a b");
        QTest::newRow("percent at the end") << QByteArray("ab%") << false << QByteArray();
        QTest::newRow("percent and one byte") << QByteArray("ab%4") << false << QByteArray();
        QTest::newRow("percent and no hex") << QByteArray("%g1") << false << QByteArray();
        QTest::newRow("empty") << QByteArray() << true << QByteArray();
    }
    void UrlDecodingRule() {
        QFETCH(QByteArray, text);
        QFETCH(bool, decodes);
        QFETCH(QByteArray, decoded);
        const std::optional<std::string> result = UrlDecode(text.toStdString());
        QCOMPARE(result.has_value(), decodes);
        if (decodes) QCOMPARE(QByteArray::fromStdString(*result), decoded);
        const std::string bytes("\x00\xff %+∮ab", 9);
        QCOMPARE(UrlDecode(UrlEncode(bytes)).value_or(""), bytes);
    }

    void GeneralErrorReportAppendsAFullStopAfterLaterCharacters_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "Invalid filename"
                                << "Invalid filename.";
        QTest::newRow("full stop") << "done."
                                   << "done.";
        QTest::newRow("digit sorts after the stop") << "I/O error 5"
                                                    << "I/O error 5.";
        QTest::newRow("bracket sorts before it") << "(x)"
                                                 << "(x)";
        QTest::newRow("CJK") << "文件不存在"
                             << "文件不存在.";
        QTest::newRow("empty") << ""
                               << "";
    }
    void GeneralErrorReportAppendsAFullStopAfterLaterCharacters() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(QString::fromStdString(ErrorReportText(message.toStdString())), shown);
    }

    // The tool writes a copy whose last 257 bytes the window reads back as the edition.
    void VelquoTagWritesACopyTheWindowReadsAsItsEdition() {
        QTemporaryDir folder;
        const QString source = folder.filePath("source.bin");
        {
            QFile file(source);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(1000, 'x'));
        }
        const QString copy = folder.filePath("tagged.bin");
        QProcess tool;
        tool.start(VELQUO_TAG_BINARY, {source, copy, "某某学校"});
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitCode(), 0);
        QCOMPARE(QFileInfo(source).size(), 1000);
        QCOMPARE(QFileInfo(copy).size(), 1000 + 257);

        const std::vector<uint8_t> tail = ReadFileTail(copy.toStdString(), EditionTagSize);
        StartupFacts facts = OldUntaggedExecutable();
        std::copy(tail.begin(), tail.end(), facts.ExeTail.begin());
        Window window(facts);
        QCOMPARE(window.form->windowTitle().toStdString(), Title() + "  [某某学校专用版]");

        QProcess sameFile;
        sameFile.start(VELQUO_TAG_BINARY, {source, source, "x"});
        QVERIFY(sameFile.waitForFinished(60000));
        QVERIFY(sameFile.exitCode() != 0);
        QCOMPARE(QFileInfo(source).size(), 1000);
    }

    void ShortOrMissingFileGivesZerosAndNoEdition() {
        QTemporaryDir folder;
        const QString small = folder.filePath("small");
        QFile file(small);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("\x05hello");
        file.close();
        for (const QString& path : {small, folder.filePath("missing")}) {
            const std::vector<uint8_t> tail = ReadFileTail(path.toStdString(), EditionTagSize);
            QCOMPARE(tail, std::vector<uint8_t>(EditionTagSize, 0));
        }
    }
};

QTEST_MAIN(StartupTest)
#include "StartupTest.moc"
