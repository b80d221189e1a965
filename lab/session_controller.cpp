#include "lab/session_controller.h"

#include <exception>
#include <utility>

#include <QtConcurrent>

namespace lab {

namespace {

bool ChannelExists(const audio::SoundInfo& info, int channel)
{
    return channel == audio::MixChannel || (channel >= 1 && channel <= info.channels);
}

constexpr std::int64_t FirstStart = 0;
constexpr int FirstChannel = 1;

// Runs on the worker: any failure becomes the result's error, so that every request is answered.
SessionController::Result Compute(const SessionController::Request& request)
{
    SessionController::Result result;
    result.request = request;
    try {
        if (request.open) {
            result.file = std::make_shared<audio::SoundFile>(request.path);
            result.stretch = ReadStretch(*result.file, FirstStart, FirstChannel);
        } else {
            if (request.store && !request.file->HasStore())
                request.file->UseStore(request.store);
            result.stretch = ReadStretch(*request.file, request.start, request.channel);
        }
    } catch (const std::exception& error) {
        result.error = QString::fromLocal8Bit(error.what());
    } catch (...) {
        result.error = SessionController::tr("unexpected failure");
    }
    result.request.file.reset();  // the handle is released here, not on the UI thread after delivery
    return result;
}

}  // namespace

SessionController::SessionController(QObject* parent) : QObject(parent)
{
    pool_.setMaxThreadCount(1);
    connect(&watcher_, &QFutureWatcherBase::finished, this, &SessionController::OnFinished);
}

SessionController::~SessionController()
{
    pendingOpen_.reset();
    pendingStretch_.reset();
    watcher_.waitForFinished();
    pool_.waitForDone();
}

void SessionController::Open(const std::filesystem::path& path)
{
    Request request;
    request.id = ++lastId_;
    request.open = true;
    request.path = path;
    latestOpenId_ = request.id;
    pendingOpen_ = std::move(request);
    pendingStretch_.reset();  // its positions belong to the file shown now
    LaunchNext();
}

void SessionController::SetStretch(std::int64_t start, int channel)
{
    if (!session_.IsOpen())
        return;
    if (!ChannelExists(session_.Info(), channel))
        channel = RequestedChannel();
    start = std::clamp<std::int64_t>(start, 0, session_.LastStart());
    requestedStart_ = start;
    requestedChannel_ = channel;
    Request request;
    request.id = ++lastId_;
    request.generation = generation_;
    request.path = session_.Path();
    request.start = start;
    request.channel = channel;
    latestStretchId_ = request.id;
    pendingStretch_ = std::move(request);
    LaunchNext();
}

std::int64_t SessionController::RequestedStart() const
{
    return session_.IsOpen() ? requestedStart_ : 0;
}

int SessionController::RequestedChannel() const
{
    return session_.IsOpen() ? requestedChannel_ : FirstChannel;
}

void SessionController::SetN(int n)
{
    if (!session_.IsOpen())
        return;
    session_.SetN(n);
    emit changed(Change::N);
}

void SessionController::SetOrder(analysis::Order order)
{
    if (!session_.IsOpen())
        return;
    session_.SetOrder(order);
    emit changed(Change::Order);
}

void SessionController::UseStore(const std::filesystem::path& path, std::shared_ptr<const audio::SampleStore> store)
{
    if (session_.IsOpen() && path == session_.Path())
        store_ = std::move(store);
}

void SessionController::LaunchNext()
{
    if (running_)
        return;
    std::optional<Request> next;
    if (pendingOpen_) {
        next = std::exchange(pendingOpen_, std::nullopt);
    } else if (pendingStretch_) {
        next = std::exchange(pendingStretch_, std::nullopt);
        if (next->generation != generation_ || !file_)
            next.reset();  // asked of a file no longer shown
        else {
            next->file = file_;
            next->store = store_;
        }
    }
    if (!next) {
        emit idle();
        return;
    }
    running_ = next;
    watcher_.setFuture(QtConcurrent::run(&pool_, Compute, std::move(*next)));
}

void SessionController::OnFinished()
{
    const QFuture<Result> future = watcher_.future();
    running_.reset();
    if (future.resultCount() > 0)
        Apply(future.result());
    LaunchNext();
}

void SessionController::Apply(const Result& result)
{
    const Request& request = result.request;
    if (request.open) {
        if (request.id != latestOpenId_)
            return;  // another file was asked for since
        if (!result.stretch) {
            emit openFailed(QString::fromStdString(request.path.string()), result.error);
            return;
        }
        file_ = result.file;
        store_.reset();
        ++generation_;
        shownId_ = request.id;
        requestedStart_ = result.stretch->start;
        requestedChannel_ = result.stretch->channel;
        session_.Show(result.stretch);
        emit changed(Change::File);
        return;
    }
    if (request.generation != generation_ || request.id < shownId_)
        return;
    if (!result.stretch) {
        if (request.id == latestStretchId_) {
            // The controls go back to what is shown.
            requestedStart_ = session_.Start();
            requestedChannel_ = session_.Channel();
            emit readFailed(result.error);
            emit changed(Change::Stretch);
        }
        return;
    }
    const bool otherChannel = result.stretch->channel != session_.Channel();
    shownId_ = request.id;
    session_.Show(result.stretch);
    emit changed(otherChannel ? Change::Channel : Change::Stretch);
}

}  // namespace lab
