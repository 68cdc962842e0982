#pragma once

#include <QFont>
#include <QString>

namespace velquo {

// "宋体" at 12 pixels, falling back to SimSun and then to a CJK font the machine has.
QFont InterfaceFont();

// The window's light skin: flat light-grey surfaces, lists and edits on F5F5F5, blue accents.
QString StyleSheet();

}  // namespace velquo
