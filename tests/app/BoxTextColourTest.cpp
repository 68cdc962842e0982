// The numbers in the compress tab's editable boxes read like the folder field's text in every
// state a user sees them: as the window opens, after a value is chosen from a list, after one is
// typed, with the size limit on, and with the window inactive behind another. Each time they have
// the field's font and text colour, and their darkest pixel is as dark as the field's.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "AppTestSupport.h"

using namespace velquo;
using namespace velquo::test;

namespace {

// What a control's text is drawn with: the font the machine resolves for it and the palette's
// text colour in the window's present state.
QString TextLook(const QWidget& control) {
    const QFontInfo font(control.font());
    return QString("%1 %2 px, %3")
        .arg(font.family())
        .arg(font.pixelSize())
        .arg(control.palette().color(QPalette::Text).name());
}

// The darkest grey level of the window's picture inside a control's text area.
int DarkestText(QWidget& form, QWidget& control, const QRect& textArea) {
    const QImage picture = form.grab().toImage();
    const QRect area(control.mapTo(&form, textArea.topLeft()), textArea.size());
    int darkest = 255;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            darkest = std::min(darkest, qGray(picture.pixel(x, y)));
    return darkest;
}

// The focus on the list, so that no box shows a text cursor or a selection.
void LeaveTheBoxes(Window& window) {
    window.Find<QWidget>("ListBox1")->setFocus(Qt::MouseFocusReason);
}

// Fails the test when a box's numbers do not read like the folder field's text.
void CheckTheBoxes(Window& window, const QStringList& boxes, const char* state) {
    auto* field = window.Find<QLineEdit>("Edit3");
    const QString fieldLook = TextLook(*field);
    const int fieldDarkest = DarkestText(*window.form, *field, field->rect().adjusted(2, 2, -2, -2));
    QVERIFY2(fieldDarkest < 64,
             qPrintable(QString("%1: the field's darkest pixel is %2").arg(state).arg(fieldDarkest)));
    for (const QString& name : boxes) {
        QLineEdit* edit = window.form->findChild<QComboBox*>(name)->lineEdit();
        QVERIFY2(
            TextLook(*edit) == fieldLook,
            qPrintable(QString("%1, %2: %3, the field's %4").arg(state, name, TextLook(*edit), fieldLook)));
        const int darkest = DarkestText(*window.form, *edit, edit->rect());
        QVERIFY2(darkest <= fieldDarkest + 32, qPrintable(QString("%1, %2: darkest pixel %3, the field's %4")
                                                              .arg(state, name)
                                                              .arg(darkest)
                                                              .arg(fieldDarkest)));
    }
}

}  // namespace

class BoxTextColourTest : public QObject {
    Q_OBJECT
private slots:
    void TheBoxesNumbersReadLikeTheFieldsTextInEveryState() {
        Window window;
        QVERIFY(ShowAndWaitUntilActive(*window.form));
        auto* size = window.Find<QComboBox>("ComboBox1");
        auto* quality = window.Find<QComboBox>("ComboBox3");
        const QStringList boxes{"ComboBox1", "ComboBox3"};
        const QStringList allBoxes{"ComboBox1", "ComboBox3", "sComboBox4"};
        LeaveTheBoxes(window);
        CheckTheBoxes(window, boxes, "start-up");
        if (QTest::currentTestFailed()) return;

        // A value chosen from each box's list as a user picks it: the list opens, Up, Return.
        for (QComboBox* box : {size, quality}) {
            box->showPopup();
            QVERIFY(QTest::qWaitForWindowExposed(box->view()->window()));
            QTest::keyClick(box->view(), Qt::Key_Up);
            QTest::keyClick(box->view(), Qt::Key_Return);
            QTRY_VERIFY(!box->view()->window()->isVisible());
        }
        QCOMPARE(size->currentText(), QString("60"));
        QCOMPARE(quality->currentText(), QString("95"));
        LeaveTheBoxes(window);
        CheckTheBoxes(window, boxes, "chosen");
        if (QTest::currentTestFailed()) return;

        // A value typed into each box in place of its text.
        for (auto [box, typed] : {std::pair{size, "75"}, std::pair{quality, "85"}}) {
            QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
            QTest::keyClick(box->lineEdit(), Qt::Key_End);
            for (int i = 0; i < 4; ++i) QTest::keyClick(box->lineEdit(), Qt::Key_Backspace);
            QTest::keyClicks(box->lineEdit(), typed);
        }
        QCOMPARE(size->currentText(), QString("75"));
        QCOMPARE(quality->currentText(), QString("85"));
        LeaveTheBoxes(window);
        CheckTheBoxes(window, boxes, "typed");
        if (QTest::currentTestFailed()) return;

        // The size limit on: its box is enabled and draws its 200 alike.
        window.Find<QCheckBox>("sCheckBox1")->click();
        CheckTheBoxes(window, allBoxes, "limit on");
        if (QTest::currentTestFailed()) return;

        // Another window active in front of this one.
        QWidget other;
        other.resize(200, 100);
        QVERIFY(ShowAndWaitUntilActive(other));
        QTRY_VERIFY(!window.form->isActiveWindow());
        CheckTheBoxes(window, allBoxes, "inactive");
    }
};

QTEST_MAIN(BoxTextColourTest)
#include "BoxTextColourTest.moc"
