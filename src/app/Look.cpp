#include "app/Look.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QStringList>

namespace velquo {

QFont InterfaceFont() {
    QFont font;
    font.setFamilies(QStringList() << "宋体"
                                   << "SimSun"
                                   << "WenQuanYi Zen Hei"
                                   << "Noto Sans CJK SC");
    font.setPixelSize(12);
    return font;
}

QString WindowStyleName() {
    return QStringLiteral("Fusion");
}

QString StyleSheet() {
    return R"(
QWidget#TForm1 { background: #EEF1F4; }
QTabWidget::pane { border: 1px solid #B9C3CE; background: #FAFBFC; top: -1px; }
QTabBar::tab { background: #E2E7EC; border: 1px solid #B9C3CE; padding: 3px 10px; margin-right: 1px;
               color: #222; min-height: 14px; }
QTabBar::tab:selected { background: #FAFBFC; border-bottom-color: #FAFBFC; }
QTabBar::tab:hover:!selected { background: #EDF3F9; }
QListWidget, QLineEdit, QPlainTextEdit { background: #F5F5F5; color: black; border: 1px solid #B9C3CE; }
QListWidget::item { height: 12px; padding: 0; }
QListWidget::item:selected { background: #3D7CC9; color: white; }
QLineEdit[readOnly="true"] { color: black; }
QGroupBox { border: 1px solid #C6CED7; border-radius: 2px; margin-top: 0; background: #F4F6F8; }
QPushButton, QToolButton { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FDFDFE, stop:1 #E1E6EC);
               border: 1px solid #9FAAB6; border-radius: 3px; color: #111; }
QPushButton:hover, QToolButton:hover { border-color: #3D7CC9; }
QPushButton:pressed, QToolButton:pressed { background: #D5DDE6; }
QPushButton:disabled { color: #8A939C; border-color: #C2C9D0; }
QFrame#sPanel1 { background: #FAFBFC; border: 1px solid #8D99A6; }
QFrame#Panel1 { background: transparent; border: none; }
QToolTip { color: black; background: #FFFFE1; border: 1px solid black; }
)";
}

void SizeDialogButtons(QDialogButtonBox& buttons) {
    for (QPushButton* button : buttons.findChildren<QPushButton*>()) button->setMinimumSize(75, 25);
}

}  // namespace velquo
