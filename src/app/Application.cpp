#include "app/Application.h"

#include <exception>

namespace velquo {

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        if (OnError) OnError(error.what());
    } catch (...) {
        if (OnError) OnError("unknown error");
    }
    return false;
}

}  // namespace velquo
