#include "cli/QtMessages.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

namespace velquo {

namespace {

void DebugChannel(QtMsgType, const QMessageLogContext&, const QString& message) {
    static const bool shown = [] {
        const char* rules = std::getenv("QT_LOGGING_RULES");
        return rules != nullptr && *rules != '\0';
    }();
    if (shown) std::fprintf(stderr, "velquo: debug: qt: %s\n", message.toLocal8Bit().constData());
}

}  // namespace

void RouteQtMessagesToDebug() {
    qInstallMessageHandler(DebugChannel);
}

}  // namespace velquo
