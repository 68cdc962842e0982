#include "app/EventLoopPump.h"

#include <QCoreApplication>
#include <QThread>

namespace velquo {

void EventLoopPump::HandlePendingMessages() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void EventLoopPump::Wait(int milliseconds) {
    QThread::msleep(static_cast<unsigned long>(milliseconds));
}

}  // namespace velquo
