#include "playback/loop_player.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>

#include "playback/loop_device.h"
#include "playback/loop_stream.h"

namespace playback {

namespace {

constexpr qsizetype BytesPerSample = 2;
constexpr int MillisecondsPerSecond = 1000;
// The silence after a fade-out covers the buffer and one pump's worth more.
constexpr int PumpsPerSecond = 1000 / LoopPlayer::PumpMilliseconds;
// Read from the device at most this much at a time.
constexpr qsizetype PumpChunkBytes = 16384;

// Asks for a higher priority for the calling thread (on Linux a thread has a
// nice value of its own); without the right to it nothing changes.
void RaiseThreadPriority()
{
    const auto thread = static_cast<id_t>(syscall(SYS_gettid));
    if (getpriority(PRIO_PROCESS, thread) > LoopPlayer::SoundThreadNice)
        setpriority(PRIO_PROCESS, thread, LoopPlayer::SoundThreadNice);
}

// What a sink's error means, asked once it has happened: Qt's backend says
// only "fatal", so whether the server is still there tells the cases apart.
Error SinkFailure(QAudio::Error error, bool starting)
{
    if (!SoundServerRunning())
        return Error::ServerNotRunning;
    if (starting)
        // A fatal error before anything was played: Qt 6.4's backend lost its
        // connection to a server that has since come back, and never reconnects.
        return error == QAudio::FatalError ? Error::ServerRestarted : Error::OpenFailed;
    return Error::OutputFailed;
}

bool IsFailure(QAudio::Error error)
{
    // An underrun only means the sink waited for samples; it plays on.
    return error != QAudio::NoError && error != QAudio::UnderrunError;
}

}  // namespace

LoopPlayer::LoopPlayer(QObject* parent) : QObject(parent), watch_(this), pump_(this)
{
    qRegisterMetaType<playback::Error>();
    watch_.setInterval(WatchMilliseconds);
    connect(&watch_, &QTimer::timeout, this, &LoopPlayer::OnWatch);
    pump_.setInterval(PumpMilliseconds);
    pump_.setTimerType(Qt::PreciseTimer);
    connect(&pump_, &QTimer::timeout, this, &LoopPlayer::Pump);
}

LoopPlayer::~LoopPlayer()
{
    CloseOutput();
}

bool LoopPlayer::Start(const analysis::SampleBlock& block, int rate)
{
    if (rate <= 0)
        return Fail(Error::UnsupportedRate);
    block_ = block;
    if (state_ == State::Playing && rate == rate_ && !source_) {
        SetBlock(block);
        return true;
    }
    source_.reset();
    CloseOutput();
    WatchDevices();
    return Open(block, rate);
}

bool LoopPlayer::StartFile(std::shared_ptr<FrameSource> source, std::int64_t first, int rate)
{
    if (rate <= 0)
        return Fail(Error::UnsupportedRate);
    CloseOutput();
    source_ = std::move(source);
    fileFirst_ = first;
    WatchDevices();
    return Open(block_, rate);
}

void LoopPlayer::SetSource(std::shared_ptr<FrameSource> source)
{
    if (state_ == State::Playing && source_ && device_) {
        source_ = source;
        device_->SetSource(std::move(source));
    }
}

std::int64_t LoopPlayer::HeardFrame() const
{
    if (!source_ || !device_ || !sink_)
        return -1;
    const qsizetype queued =
        (std::max<qsizetype>(sink_->bufferSize() - sink_->bytesFree(), 0) + pending_.size()) / BytesPerSample;
    return std::max(device_->FramePosition() - static_cast<std::int64_t>(queued / hold_), fileFirst_);
}

void LoopPlayer::WatchDevices()
{
    if (!devices_) {
        // Before anything reaches the sound server: the threads that Qt's
        // backend starts for it on first use inherit this thread's priority.
        RaiseThreadPriority();
        // Made here, on the thread that plays: making it connects to the server.
        devices_ = new QMediaDevices(this);
        connect(devices_, &QMediaDevices::audioOutputsChanged, this, &LoopPlayer::OnOutputsChanged);
    }
}

bool LoopPlayer::Open(const analysis::SampleBlock& block, int rate)
{
    // Qt's backend keeps the outputs of a server that has gone, and a sink
    // opened on one then starts without error and never plays.
    if (!SoundServerRunning())
        return Fail(Error::ServerNotRunning);
    const QAudioDevice output = QMediaDevices::defaultAudioOutput();
    if (output.isNull())
        return Fail(Error::NoDevice);
    const int hold = HoldFactor(rate);
    const int outputRate = rate * hold;
    QAudioFormat format;
    format.setSampleRate(outputRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!output.isFormatSupported(format))
        return Fail(Error::UnsupportedRate);

    // The device is the sink's child: it outlives every read the sink makes.
    // The sink is nobody's child, nor is the backend's object that Qt gives the
    // same parent: it is deleted later (CloseOutput), and the backend's
    // destructor runs the event loop, where a player deleted meanwhile would
    // delete both a second time (a thread ending deletes the sink and the
    // player's owner in one go).
    auto* sink = new QAudioSink(output, format);
    auto* device = new LoopDevice(rate, hold, sink);
    sink->setBufferSize(qsizetype{outputRate} * BytesPerSample * BufferMilliseconds / MillisecondsPerSecond);
    sink->setVolume(volume_);
    sink_ = sink;
    device_ = device;
    rate_ = rate;
    hold_ = hold;

    if (source_)
        device->BeginFile(source_, fileFirst_);
    else
        device->Begin(block);
    output_ = sink->start();
    if (IsFailure(sink->error()) || !output_) {
        const Error error = SinkFailure(sink->error(), true);
        CloseOutput();
        return Fail(error);
    }
    // Known only now: the server may grant another buffer than asked for.
    device->SetTailSamples(sink->bufferSize() / BytesPerSample + outputRate / PumpsPerSecond);
    deviceId_ = output.id();

    connect(sink, &QAudioSink::stateChanged, this, &LoopPlayer::OnSinkStateChanged);
    // Queued: the device may be read on another thread than ours.
    connect(device, &LoopDevice::ended, this, &LoopPlayer::OnDeviceEnded, Qt::QueuedConnection);
    errorString_.clear();
    watch_.start();
    pump_.start();
    SetState(State::Playing);
    // The buffer full from the start.
    Pump();
    return true;
}

void LoopPlayer::Pump()
{
    // Whatever was read goes out before anything more is read, so no sample is
    // lost when the output takes less than it said it would.
    while (sink_ && output_ && device_) {
        if (pending_.isEmpty()) {
            const qsizetype room = std::min(sink_->bytesFree(), PumpChunkBytes) / BytesPerSample * BytesPerSample;
            if (room <= 0 || device_->atEnd())
                return;
            pending_.resize(room);
            const qint64 read = device_->read(pending_.data(), room);
            pending_.resize(std::max<qint64>(read, 0));
            if (pending_.isEmpty())
                return;
        }
        const qint64 written = output_->write(pending_);
        if (written <= 0)
            return;
        pending_.remove(0, written);
    }
}

void LoopPlayer::SetBlock(const analysis::SampleBlock& block)
{
    if (state_ == State::Playing && device_) {
        block_ = block;
        device_->SetBlock(block);
    }
}

void LoopPlayer::Stop()
{
    if (state_ != State::Playing || !device_)
        return;
    device_->Stop();
    SetState(State::Stopping);
}

void LoopPlayer::SetVolume(double volume)
{
    volume_ = std::clamp(volume, 0.0, 1.0);
    if (sink_)
        sink_->setVolume(volume_);
}

void LoopPlayer::OnSinkStateChanged()
{
    if (!sink_ || !IsFailure(sink_->error()))
        return;
    const Error error = SinkFailure(sink_->error(), false);
    CloseOutput();
    Fail(error);
}

void LoopPlayer::OnDeviceEnded()
{
    // A loop ends only once stopped; a file also at its end.
    if (state_ == State::Stopped)
        return;
    CloseOutput();
    SetState(State::Stopped);
}

void LoopPlayer::OnOutputsChanged()
{
    if (state_ != State::Playing)
        return;
    const QAudioDevice output = QMediaDevices::defaultAudioOutput();
    if (output.isNull() || output.id() == deviceId_)
        return;
    // Another default output: the loop (or the file, from what was heard) moves there, from a fade-in.
    if (source_)
        fileFirst_ = HeardFrame();
    CloseOutput();
    Open(block_, rate_);
}

void LoopPlayer::OnWatch()
{
    if (state_ == State::Stopped)
        return;
    if (!SoundServerRunning()) {
        CloseOutput();
        Fail(Error::ServerNotRunning);
        return;
    }
    OnOutputsChanged();
}

void LoopPlayer::CloseOutput()
{
    watch_.stop();
    pump_.stop();
    pending_.clear();
    output_ = nullptr;
    deviceId_.clear();
    if (!sink_)
        return;
    sink_->disconnect(this);
    if (device_)
        device_->disconnect(this);
    // Stopped first: the sink lets go of the device before either is deleted.
    sink_->stop();
    if (device_)
        device_->close();
    sink_->deleteLater();
    sink_ = nullptr;
    device_ = nullptr;
}

void LoopPlayer::SetState(State state)
{
    if (state_ == state)
        return;
    state_ = state;
    emit stateChanged(state_);
}

bool LoopPlayer::Fail(Error error)
{
    errorString_ = ErrorText(error);
    SetState(State::Stopped);
    emit errorOccurred(error);
    return false;
}

}  // namespace playback
