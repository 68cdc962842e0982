#pragma once

#include <QFont>
#include <QString>

class QDialogButtonBox;

namespace velquo {

// "宋体" at 12 pixels, falling back to SimSun and then to a CJK font the machine has.
QFont InterfaceFont();

// The style the window and Qt's own dialogs draw with on every system, so that Linux, Windows and
// wine look alike (wine's missing theme would turn Windows' own style into the classic look).
QString WindowStyleName();

// The window's light skin: flat light-grey surfaces, lists and edits on F5F5F5, blue accents.
QString StyleSheet();

// A dialog's buttons at Windows' usual size at the least (75 × 25): under the style sheet, which
// draws their frames itself, a button without an icon (every button on Windows) is only as large
// as its text.
void SizeDialogButtons(QDialogButtonBox& buttons);

}  // namespace velquo
