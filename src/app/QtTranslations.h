#pragma once

class QCoreApplication;

namespace velquo {

// Qt's own zh_CN translations (the file dialogs, the folder picker, the message boxes' buttons),
// from Qt's translations folder, so that every dialog speaks the window's language. Missing files
// leave Qt's English.
void LoadQtTranslations(QCoreApplication& application);

}  // namespace velquo
