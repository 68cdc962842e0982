#pragma once

#include <QApplication>
#include <functional>
#include <string>

namespace velquo {

// The application object. The window's handlers catch their own errors; whatever still escapes
// an event handler is caught here, at the event loop, and handed to OnError, so the program goes
// on instead of ending.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv) : QApplication(argc, argv) {}

    std::function<void(const std::string& message)> OnError;

    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace velquo
