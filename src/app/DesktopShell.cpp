#include "app/DesktopShell.h"

#include <QDesktopServices>
#include <QUrl>

namespace velquo {

// A handler that does not start is not reported: the window goes on as before.
void DesktopShell::OpenFile(const std::string& path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

void DesktopShell::OpenAddress(const std::string& url) {
    QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

}  // namespace velquo
