#pragma once
// The folder picker behind both tabs' output folders (Edit3, sEdit1).

#include "services/Dialogs.h"

class QLineEdit;

namespace velquo {

// Edit3Click and sEdit1Click: the picker opens on the edit's folder; a folder chosen there
// replaces the edit's text.
void PickFolderInto(QLineEdit& edit, Dialogs& dialogs);

}  // namespace velquo
