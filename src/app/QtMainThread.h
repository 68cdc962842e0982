#pragma once

#include <QObject>
#include <functional>

#include "services/MainThread.h"

namespace velquo {

// Runs a worker's completion hook in the window's event loop and holds the worker until it has
// returned. A hook that throws is handed to onError (on the main thread); it never crosses into
// Qt's event dispatch or back into the worker.
class QtMainThread : public QObject, public MainThread {
    Q_OBJECT
public:
    using ErrorHandler = std::function<void(std::exception_ptr)>;

    // Lives on the thread that makes it, which must be the one running the event loop.
    explicit QtMainThread(QObject* parent = nullptr) : QObject(parent) {}
    void SetErrorHandler(ErrorHandler onError) { onError_ = std::move(onError); }

    void RunAndWait(std::function<void()> hook) override;

private:
    void RunHere(const std::function<void()>& hook);

    ErrorHandler onError_;
};

}  // namespace velquo
