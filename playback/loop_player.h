#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <memory>

#include "analysis/sample_block.h"
#include "playback/error.h"
#include "playback/frame_source.h"

QT_BEGIN_NAMESPACE
class QAudioSink;
class QMediaDevices;
QT_END_NAMESPACE

namespace playback {

class LoopDevice;

// Plays a 640-sample block over and over on the default audio output, 16-bit
// mono, through a QAudioSink that the player fills itself (push mode): every
// PumpMilliseconds it tops the output's buffer up to full, so a thread held
// up for a while (a busy machine) catches up at once, where Qt's own pull
// mode hands over one 20 ms period per tick and never makes up a tick it
// missed. The thread that plays asks for a higher priority (SoundThreadNice)
// where the system grants it. A new block takes over at the next
// turn of the loop; start and stop fade over 5 ms. Everything is called from,
// and every signal arrives on, the thread that owns the player. Start() waits
// for the sound server to open the output (while a frozen server holds it, it
// waits with it), so a program with a window keeps the player on a thread of
// its own: BackgroundPlayer.
//
// A rate under MinimumOutputRate goes out with each sample held HoldFactor
// times. When the default output changes while playing, the loop starts again
// (with a fade-in) on the new one. While playing, the output is looked at
// every WatchMilliseconds: Qt 6.4 announces no change of the default output,
// and a server killed under the sink does not always surface as its error.
class LoopPlayer : public QObject {
    Q_OBJECT

public:
    enum class State {
        Stopped,  // silent, no output open
        Playing,
        Stopping,  // fading out; Stopped follows by itself
    };
    Q_ENUM(State)

    // The output's latency asked for. PulseAudio splits it: a little over half
    // is the stream's buffer, which the player keeps full (220 ms of 400 ms),
    // the rest the sink's own. A change of block is heard after about this
    // long, plus at most one turn of the loop (14.5 ms at 44.1 kHz); the
    // thread that plays may be held up for about the stream's part without a
    // gap in the sound.
    static constexpr int BufferMilliseconds = 400;
    static constexpr int PumpMilliseconds = 10;
    // The nice value the playing thread asks for (a sound server's own is -11);
    // refused without the right to it, and then it plays at the usual priority.
    static constexpr int SoundThreadNice = -11;
    static constexpr int WatchMilliseconds = 500;

    explicit LoopPlayer(QObject* parent = nullptr);
    ~LoopPlayer() override;

    // Starts block at rate Hz with a fade-in. While playing at the same rate this
    // is SetBlock(block); otherwise what plays is cut off and the new loop starts.
    // Returns false, with errorOccurred(), when no output can be opened; the
    // player then stays Stopped.
    bool Start(const analysis::SampleBlock& block, int rate);

    // block becomes the loop at the next loop boundary; ignored unless playing.
    void SetBlock(const analysis::SampleBlock& block);

    // Plays source from frame first at rate Hz once through, with a fade-in;
    // the player stops by itself at its end. Whatever plays is cut off first.
    bool StartFile(std::shared_ptr<FrameSource> source, std::int64_t first, int rate);
    // Another source goes on from the same frame (a change of channel); ignored unless playing a file.
    void SetSource(std::shared_ptr<FrameSource> source);
    // Playing a file: the frame being heard, that is the next one the sink
    // reads less what waits in the output's buffer; -1 otherwise.
    std::int64_t HeardFrame() const;

    // Fades out over 5 ms, then closes the output and becomes Stopped.
    void Stop();

    // Linear gain 0..1 (clamped), kept across starts.
    void SetVolume(double volume);
    double Volume() const { return volume_; }

    State CurrentState() const { return state_; }
    int Rate() const { return rate_; }
    // The id of the output playing on (empty when stopped).
    QByteArray DeviceId() const { return deviceId_; }
    // The last error's sentence; empty after a successful start.
    QString ErrorString() const { return errorString_; }

signals:
    void stateChanged(playback::LoopPlayer::State state);
    // The player is Stopped when this arrives.
    void errorOccurred(playback::Error error);

private:
    bool Open(const analysis::SampleBlock& block, int rate);
    void WatchDevices();
    void OnSinkStateChanged();
    void OnDeviceEnded();
    void OnOutputsChanged();
    void OnWatch();
    // Tops the output's buffer up with the device's samples.
    void Pump();
    void CloseOutput();
    void SetState(State state);
    bool Fail(Error error);

    QMediaDevices* devices_ = nullptr;  // child; made on the first start, on the player's thread
    QTimer watch_;
    QTimer pump_;
    QPointer<QAudioSink> sink_;
    QPointer<QIODevice> output_;  // the sink's, written to
    QPointer<LoopDevice> device_;
    QByteArray pending_;  // read from the device, not yet taken by the output
    State state_ = State::Stopped;
    int rate_ = 0;
    double volume_ = 1.0;
    QByteArray deviceId_;
    analysis::SampleBlock block_{};        // the latest block handed over, to start again from
    std::shared_ptr<FrameSource> source_;  // playing a file: from fileFirst_ on
    std::int64_t fileFirst_ = 0;
    int hold_ = 1;
    QString errorString_;
};

}  // namespace playback
