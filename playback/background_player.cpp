#include "playback/background_player.h"

#include <QDeadlineTimer>
#include <QThread>

namespace playback {

// The player's side: runs each request on the player's thread and reports
// every state the player takes, tagged with the request it answers.
class PlayerWorker : public QObject {
    Q_OBJECT

public:
    explicit PlayerWorker(std::shared_ptr<std::atomic<std::int64_t>> heard)
        : player_(this), heard_(std::move(heard)), position_(this)
    {
        position_.setInterval(BackgroundPlayer::PositionMilliseconds);
        connect(&position_, &QTimer::timeout, this, [this] { heard_->store(player_.HeardFrame()); });
        connect(&player_, &LoopPlayer::stateChanged, this, [this](LoopPlayer::State state) {
            if (state == LoopPlayer::State::Stopped) {
                position_.stop();
                heard_->store(-1);
            }
            emit report(current_, state);
            if (quitWhenStopped_ && state == LoopPlayer::State::Stopped)
                thread()->quit();
        });
        connect(&player_, &LoopPlayer::errorOccurred, this,
                [this](playback::Error error) { emit failed(current_, error); });
    }

    void Run(quint64 request, bool start, bool stop, const analysis::SampleBlock& block, int rate,
             const std::shared_ptr<FrameSource>& source, std::int64_t first)
    {
        current_ = request;
        if (start && source) {
            heard_->store(first);
            if (player_.StartFile(source, first, rate))
                position_.start();
        } else if (start)
            player_.Start(block, rate);
        else if (stop)
            player_.Stop();
        // An answer even where nothing changed, so the watchdog hears the server.
        emit report(current_, player_.CurrentState());
    }

    void SetBlock(const analysis::SampleBlock& block) { player_.SetBlock(block); }
    void SetSource(const std::shared_ptr<FrameSource>& source) { player_.SetSource(source); }
    void SetVolume(double volume) { player_.SetVolume(volume); }

    // Fades out, then ends the thread.
    void Finish()
    {
        quitWhenStopped_ = true;
        player_.Stop();
        if (player_.CurrentState() == LoopPlayer::State::Stopped)
            thread()->quit();
    }

signals:
    void report(quint64 request, playback::LoopPlayer::State state);
    void failed(quint64 request, playback::Error error);

private:
    LoopPlayer player_;
    std::shared_ptr<std::atomic<std::int64_t>> heard_;
    QTimer position_;  // while a file plays
    quint64 current_ = 0;
    bool quitWhenStopped_ = false;
};

BackgroundPlayer::BackgroundPlayer(QObject* parent)
    : QObject(parent),
      thread_(std::make_unique<QThread>()),
      heard_(std::make_shared<std::atomic<std::int64_t>>(-1)),
      worker_(new PlayerWorker(heard_))
{
    qRegisterMetaType<playback::Error>();
    qRegisterMetaType<playback::LoopPlayer::State>();
    thread_->setObjectName(QStringLiteral("sound"));
    worker_->moveToThread(thread_.get());
    connect(thread_.get(), &QThread::finished, worker_, &QObject::deleteLater);
    // Queued: they arrive on this object's thread.
    connect(worker_, &PlayerWorker::report, this, &BackgroundPlayer::OnReport);
    connect(worker_, &PlayerWorker::failed, this, &BackgroundPlayer::OnError);
    watchdog_.setSingleShot(true);
    connect(&watchdog_, &QTimer::timeout, this, &BackgroundPlayer::OnNoAnswer);
    thread_->start();
}

BackgroundPlayer::~BackgroundPlayer()
{
    QMetaObject::invokeMethod(worker_, [worker = worker_] { worker->Finish(); });
    if (!thread_->wait(QDeadlineTimer(ShutdownMilliseconds))) {
        // Held by a server that does not answer: the thread ends when it
        // does (or with the process, which leaves through ExitProcess).
        QThread* thread = thread_.release();
        connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    }
}

void BackgroundPlayer::Start(const analysis::SampleBlock& block, int rate)
{
    Post(true, false, block, rate);
}

void BackgroundPlayer::SetBlock(const analysis::SampleBlock& block)
{
    QMetaObject::invokeMethod(worker_, [worker = worker_, block] { worker->SetBlock(block); });
}

void BackgroundPlayer::StartFile(std::shared_ptr<FrameSource> source, std::int64_t first, int rate)
{
    heard_->store(first);
    Post(true, false, {}, rate, std::move(source), first);
}

void BackgroundPlayer::SetSource(std::shared_ptr<FrameSource> source)
{
    QMetaObject::invokeMethod(worker_, [worker = worker_, source = std::move(source)] { worker->SetSource(source); });
}

void BackgroundPlayer::Stop()
{
    if (state_ == State::Stopped && !watchdog_.isActive())
        return;
    Post(false, true, {}, 0);
}

void BackgroundPlayer::SetVolume(double volume)
{
    QMetaObject::invokeMethod(worker_, [worker = worker_, volume] { worker->SetVolume(volume); });
}

void BackgroundPlayer::Post(bool start, bool stop, const analysis::SampleBlock& block, int rate,
                            std::shared_ptr<FrameSource> source, std::int64_t first)
{
    const quint64 request = ++request_;
    waitingForStop_ = stop;
    watchdog_.start(stop ? StopAnswerMilliseconds : ServerAnswerMilliseconds);
    QMetaObject::invokeMethod(worker_, [worker = worker_, request, start, stop, block, rate, source = std::move(source),
                                        first] { worker->Run(request, start, stop, block, rate, source, first); });
}

void BackgroundPlayer::OnReport(quint64 request, LoopPlayer::State state)
{
    if (request != request_)
        return;
    // A start is answered by any report; a stop only once the fade has played.
    if (!waitingForStop_ || state == State::Stopped)
        watchdog_.stop();
    SetState(state);
}

void BackgroundPlayer::OnError(quint64 request, Error error)
{
    if (request != request_)
        return;
    watchdog_.stop();
    Fail(error);
}

void BackgroundPlayer::OnNoAnswer()
{
    // Whatever the player does once the server answers, it ends in silence.
    const quint64 request = ++request_;
    waitingForStop_ = false;
    QMetaObject::invokeMethod(worker_,
                              [worker = worker_, request] { worker->Run(request, false, true, {}, 0, nullptr, 0); });
    Fail(Error::ServerNotAnswering);
}

void BackgroundPlayer::Fail(Error error)
{
    // Stopped before the error is told, the change of state after it: a
    // listener to both hears the error first.
    const bool changed = state_ != State::Stopped;
    state_ = State::Stopped;
    emit errorOccurred(error);
    if (changed)
        emit stateChanged(state_);
}

void BackgroundPlayer::SetState(State state)
{
    if (state_ == state)
        return;
    state_ = state;
    emit stateChanged(state_);
}

}  // namespace playback

#include "background_player.moc"
