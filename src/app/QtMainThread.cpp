#include "app/QtMainThread.h"

#include <QThread>

namespace velquo {

void QtMainThread::RunAndWait(std::function<void()> hook) {
    if (QThread::currentThread() == thread()) {
        RunHere(hook);
        return;
    }
    QMetaObject::invokeMethod(
        this, [this, &hook] { RunHere(hook); }, Qt::BlockingQueuedConnection);
}

void QtMainThread::RunHere(const std::function<void()>& hook) {
    try {
        hook();
    } catch (...) {
        if (onError_) onError_(std::current_exception());
    }
}

}  // namespace velquo
