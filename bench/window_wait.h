#pragma once

#include <QEventLoop>
#include <QObject>

#include "lab/main_window.h"
#include "lab/session_controller.h"

namespace bench_support {

// Runs the event loop until every stretch the window was asked for is shown.
inline void WaitUntilShown(lab::MainWindow& window)
{
    if (!window.Controller()->Document().Busy())
        return;
    QEventLoop loop;
    const auto connection =
        QObject::connect(window.Controller(), &lab::SessionController::idle, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(connection);
}

}  // namespace bench_support
