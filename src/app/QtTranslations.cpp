#include "app/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace velquo {

void LoadQtTranslations(QCoreApplication& application) {
    // Qt's own folder where Qt is installed; else the copy built into the program (a static Qt,
    // as on Windows, has no folder of its own to look in).
    const QString folders[] = {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                               QStringLiteral(":/translations")};
    for (const char* name : {"qtbase_zh_CN", "qt_zh_CN"}) {
        auto* translator = new QTranslator(&application);
        bool loaded = false;
        for (const QString& folder : folders)
            loaded = loaded || translator->load(QString::fromLatin1(name), folder);
        if (loaded)
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
    }
}

}  // namespace velquo
