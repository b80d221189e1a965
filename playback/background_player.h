#pragma once

#include <QObject>
#include <QTimer>

#include <atomic>
#include <cstdint>
#include <memory>

#include "analysis/sample_block.h"
#include "playback/error.h"
#include "playback/frame_source.h"
#include "playback/loop_player.h"

QT_BEGIN_NAMESPACE
class QThread;
QT_END_NAMESPACE

namespace playback {

class PlayerWorker;

// A LoopPlayer on a thread of its own, driven by queued calls only: nothing
// here waits for the sound server, so a window using it never freezes, even
// while the server is frozen (kill -STOP) and Qt's backend waits on it.
//
// A start that the server does not answer within ServerAnswerMilliseconds, or
// a stop whose fade-out has not played out within StopAnswerMilliseconds, is
// reported as Error::ServerNotAnswering; the player is then Stopped here and a
// stop is queued behind the request, so that the loop ends on its own once the
// server answers again. Replies to requests made before a newer one are dropped.
class BackgroundPlayer : public QObject {
    Q_OBJECT

public:
    using State = LoopPlayer::State;

    static constexpr int ServerAnswerMilliseconds = 3000;
    // A stop plays a fade-out (up to a second at a rate of 1 Hz) and the
    // buffer after it, then waits for the server as a start does.
    static constexpr int StopAnswerMilliseconds = ServerAnswerMilliseconds + 2000;
    // How long destruction waits for the fade-out before it leaves the
    // player's thread to end by itself (only a server that does not answer
    // keeps it that long).
    static constexpr int ShutdownMilliseconds = StopAnswerMilliseconds;
    static constexpr int PositionMilliseconds = 10;

    explicit BackgroundPlayer(QObject* parent = nullptr);
    // Fades out what plays and waits, at most ShutdownMilliseconds, for it.
    ~BackgroundPlayer() override;

    // As LoopPlayer's, but each returns at once; stateChanged() or
    // errorOccurred() tells how it went.
    void Start(const analysis::SampleBlock& block, int rate);
    void SetBlock(const analysis::SampleBlock& block);
    // As LoopPlayer's; the source is read on the player's thread from now on.
    void StartFile(std::shared_ptr<FrameSource> source, std::int64_t first, int rate);
    void SetSource(std::shared_ptr<FrameSource> source);
    // Playing a file, the frame heard, as the player last found it every
    // PositionMilliseconds; -1 when no file plays.
    std::int64_t HeardFrame() const { return heard_->load(); }
    void Stop();
    // Linear gain 0..1.
    void SetVolume(double volume);

    // As last reported by the player (or Stopped after an error).
    State CurrentState() const { return state_; }

signals:
    void stateChanged(playback::LoopPlayer::State state);
    // The state is Stopped when this arrives; stateChanged() follows it.
    void errorOccurred(playback::Error error);

private:
    void Post(bool start, bool stop, const analysis::SampleBlock& block, int rate,
              std::shared_ptr<FrameSource> source = nullptr, std::int64_t first = 0);
    void OnReport(quint64 request, playback::LoopPlayer::State state);
    void OnError(quint64 request, playback::Error error);
    void OnNoAnswer();
    void Fail(Error error);
    void SetState(State state);

    std::unique_ptr<QThread> thread_;
    std::shared_ptr<std::atomic<std::int64_t>> heard_;  // written on the player's thread
    PlayerWorker* worker_ = nullptr;                    // on thread_, deleted when it finishes
    QTimer watchdog_;
    quint64 request_ = 0;  // the latest start or stop asked for
    bool waitingForStop_ = false;
    State state_ = State::Stopped;
};

}  // namespace playback
