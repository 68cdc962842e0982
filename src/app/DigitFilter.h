#pragma once

#include <QObject>

class QString;

namespace velquo {

// True for a typed text the settings boxes let through: nothing typed (a navigation key), a
// backspace, one digit "0" to "9", or the Tab and Delete keys' own characters.
bool PassesDigitFilter(const QString& typed);

// ComboBox1KeyPress, ComboBox2KeyPress, ComboBox3KeyPress: installed on a box (and on the edit
// of an editable one), it discards every typed character that PassesDigitFilter refuses before
// the box sees it.
class DigitFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace velquo
