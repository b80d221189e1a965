#pragma once

#include <QApplication>

namespace window {

// Reports every exception that escapes an event handler in the error box and
// carries on with the next event.
class Application : public QApplication {
    Q_OBJECT

public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace window
