#pragma once

#include <QEventLoop>
#include <QObject>

#include "lab/exploration.h"
#include "lab/main_window.h"
#include "lab/session_controller.h"

namespace bench_support {

// The window's document, as its services hold it: the window itself has no accessors for it.
inline lab::SessionController& SessionOf(const lab::MainWindow& window)
{
    return window.findChild<lab::Exploration*>()->Session();
}

// Runs the event loop until every stretch the window was asked for is shown.
inline void WaitUntilShown(lab::MainWindow& window)
{
    if (!SessionOf(window).Document().Busy())
        return;
    QEventLoop loop;
    const auto connection =
        QObject::connect(&SessionOf(window), &lab::SessionController::idle, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(connection);
}

}  // namespace bench_support
