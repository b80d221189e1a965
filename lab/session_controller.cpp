/*
 * Runs document reads on a pool thread and hands the result to the callback that came with the
 * request. Start stores the callback and launches the job; OnFinished answers it once the watcher
 * reports the end. The remaining methods pass document notifications on as signals, with paths and
 * messages converted to QString.
 */
#include "lab/session_controller.h"

#include <utility>

#include <QtConcurrent>

namespace lab {

namespace {

QString Reason(const std::string& message)
{
    return message.empty() ? SessionController::tr("unexpected failure") : QString::fromLocal8Bit(message);
}

}  // namespace

SessionController::SessionController(QObject* parent) : QObject(parent)
{
    pool_.setMaxThreadCount(1);
    connect(&watcher_, &QFutureWatcherBase::finished, this, &SessionController::OnFinished);
}

SessionController::~SessionController()
{
    // Waiting requests are dropped first, so that none of them follows the read being waited for.
    document_.CancelWaiting();
    watcher_.waitForFinished();
    pool_.waitForDone();
}

void SessionController::Start(document::ReadRequest request, Done done)
{
    done_ = std::move(done);
    watcher_.setFuture(QtConcurrent::run(&pool_, document::Read, std::move(request)));
}

void SessionController::OnFinished()
{
    const QFuture<document::ReadResult> future = watcher_.future();
    // done_ is emptied before the call: a callback that starts another read stores its own there,
    // and clearing afterwards would lose it.
    Done done = std::exchange(done_, nullptr);
    if (done && future.resultCount() > 0)
        done(future.result());
}

void SessionController::Changed(document::Changes changes)
{
    emit changed(changes);
}

void SessionController::OpenFailed(const std::filesystem::path& path, const std::string& message)
{
    emit openFailed(QString::fromStdString(path.string()), Reason(message));
}

void SessionController::ShapingReset()
{
    emit shapingReset();
}

void SessionController::ReadFailed(const std::string& message)
{
    emit readFailed(Reason(message));
}

void SessionController::Idle()
{
    emit idle();
}

}  // namespace lab
