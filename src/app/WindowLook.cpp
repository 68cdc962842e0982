#include "app/WindowLook.h"

#include <QComboBox>
#include <QScreen>
#include <QStyleFactory>

#include "app/Look.h"
#include "app/NarrowComboStyle.h"
#include "ui_Unit1.h"

namespace velquo {

void DressWindow(QWidget& window, Ui::TForm1& ui) {
    window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint);
    window.setFixedSize(481, 336);
    window.setFont(InterfaceFont());
    // The window's style (the pinned one, with narrow drop-down arrows) is given to the window
    // before its style sheet, which then wraps it once for every control. Given to a box after the
    // sheet, it would cost the box the window's font: Qt then puts back the font the box had before
    // the sheet, and under a sheet that font no longer follows the window's but the application's
    // (the system's message font on Windows). Given no base, the style would also draw the boxes
    // in the system's own style instead of the pinned one.
    auto* windowStyle = new NarrowComboStyle(QStyleFactory::create(WindowStyleName()));
    windowStyle->setParent(&window);
    window.setStyle(windowStyle);
    window.setStyleSheet(StyleSheet());
    // The boxes keep the style's drawing (a style sheet would drop their arrows); only their
    // background takes the lists' colour.
    for (QComboBox* box : window.findChildren<QComboBox*>()) {
        QPalette palette = box->palette();
        palette.setColor(QPalette::Base, QColor(0xF5, 0xF5, 0xF5));
        palette.setColor(QPalette::Button, QColor(0xF5, 0xF5, 0xF5));
        palette.setColor(QPalette::Text, Qt::black);
        box->setPalette(palette);
    }
    QFont percentFont = InterfaceFont();
    percentFont.setPixelSize(14);
    ui.sLabel3->setFont(percentFont);
    QPalette accent = ui.sLabel18->palette();
    accent.setColor(QPalette::WindowText, QColor(0xB0, 0x4A, 0x00));
    ui.sLabel18->setPalette(accent);
}

void CentreOnScreen(QWidget& window) {
    if (const QScreen* screen = window.screen()) {
        QRect frame = window.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
}

}  // namespace velquo
