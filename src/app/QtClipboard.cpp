#include "app/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace velquo {

void QtClipboard::SetText(const std::string& text) {
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(QString::fromStdString(text));
}

}  // namespace velquo
