#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "analysis/sample_block.h"

QT_BEGIN_NAMESPACE
class QAudioSink;
QT_END_NAMESPACE

namespace playback {

class LoopDevice;

// The message when there is nothing to play on (no sound server, or no sink).
inline constexpr const char* NoOutputDeviceMessage = "no audio output device: nothing can be played";

// Plays a 640-sample block over and over on the default audio output, 16-bit
// mono, through a QAudioSink in pull mode. A new block takes over at the next
// turn of the loop; start and stop fade over 5 ms. Everything is called from,
// and every signal arrives on, the thread that owns the player; no call waits
// for the sound to play.
class LoopPlayer : public QObject {
    Q_OBJECT

public:
    enum class State {
        Stopped,  // silent, no output open
        Playing,
        Stopping,  // fading out; Stopped follows by itself
    };
    Q_ENUM(State)

    // The output buffer asked for; PulseAudio grants about 120 ms of it. A
    // change of block is heard after about that long (plus at most one turn of
    // the loop). Less, and the sink runs dry every few pulls whenever another
    // client asks the server for low latency (a recorder at 2-5 ms did).
    static constexpr int BufferMilliseconds = 200;

    explicit LoopPlayer(QObject* parent = nullptr);
    ~LoopPlayer() override;

    // Starts block at rate Hz with a fade-in. While playing at the same rate this
    // is setBlock(block); otherwise what plays is cut off and the new loop starts.
    // Returns false, with errorOccurred(), when no output can be opened (for
    // instance NoOutputDeviceMessage); the player then stays Stopped.
    bool start(const analysis::SampleBlock& block, int rate);

    // block becomes the loop at the next loop boundary; ignored unless playing.
    void setBlock(const analysis::SampleBlock& block);

    // Fades out over 5 ms, then closes the output and becomes Stopped.
    void stop();

    // Linear gain 0..1 (clamped), kept across starts.
    void setVolume(double volume);
    double volume() const { return volume_; }

    State state() const { return state_; }
    int rate() const { return rate_; }
    QString errorString() const { return errorString_; }

signals:
    void stateChanged(playback::LoopPlayer::State state);
    // One clear sentence; the player is Stopped when this arrives.
    void errorOccurred(const QString& message);

private:
    void onSinkStateChanged();
    void onDeviceEnded();
    void closeOutput();
    void setState(State state);
    bool fail(const QString& message);

    QPointer<QAudioSink> sink_;
    QPointer<LoopDevice> device_;
    State state_ = State::Stopped;
    int rate_ = 0;
    double volume_ = 1.0;
    QString errorString_;
};

}  // namespace playback
