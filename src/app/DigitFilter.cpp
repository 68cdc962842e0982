#include "app/DigitFilter.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

namespace velquo {

bool PassesDigitFilter(const QString& typed) {
    if (typed.isEmpty()) return true;
    if (typed.size() != 1) return false;
    const QChar c = typed.front();
    // Tab and Delete are keys of the window and the edit, not characters typed into the box.
    if (c == QChar('\t') || c == QChar(0x7f)) return true;
    return c == QChar('\b') || (c >= QChar('0') && c <= QChar('9'));
}

bool DigitFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && !PassesDigitFilter(static_cast<QKeyEvent*>(event)->text()))
        return true;
    // Text from an input method arrives without key presses; it is held to the same rule.
    if (event->type() == QEvent::InputMethod) {
        const QString commit = static_cast<QInputMethodEvent*>(event)->commitString();
        for (const QChar c : commit)
            if (!PassesDigitFilter(QString(c))) return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace velquo
