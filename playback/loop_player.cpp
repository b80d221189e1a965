#include "playback/loop_player.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

#include <algorithm>

#include "playback/loop_device.h"

namespace playback {

namespace {

constexpr qsizetype BytesPerSample = 2;
constexpr int MillisecondsPerSecond = 1000;
// Qt's PulseAudio sink pulls 20 ms at a time; the silence after a fade-out
// covers the buffer and one such pull.
constexpr int PullsPerSecond = 50;

QString SinkErrorText(QAudio::Error error)
{
    switch (error) {
    case QAudio::OpenError:
        return QStringLiteral("the audio output could not be opened");
    case QAudio::IOError:
        return QStringLiteral("writing to the audio output failed");
    case QAudio::FatalError:
        return QStringLiteral("the audio output stopped working (is the sound server still running?)");
    default:
        return {};
    }
}

}  // namespace

LoopPlayer::LoopPlayer(QObject* parent) : QObject(parent) {}

LoopPlayer::~LoopPlayer()
{
    closeOutput();
}

bool LoopPlayer::start(const analysis::SampleBlock& block, int rate)
{
    if (rate <= 0)
        return fail(QStringLiteral("cannot play at %1 Hz").arg(rate));
    if (state_ == State::Playing && rate == rate_) {
        setBlock(block);
        return true;
    }
    closeOutput();

    const QAudioDevice output = QMediaDevices::defaultAudioOutput();
    if (output.isNull())
        return fail(QString::fromLatin1(NoOutputDeviceMessage));
    QAudioFormat format;
    format.setSampleRate(rate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!output.isFormatSupported(format))
        return fail(QStringLiteral("the audio output \"%1\" cannot play 16-bit mono at %2 Hz")
                        .arg(output.description())
                        .arg(rate));

    // The device is the sink's child: it outlives every read the sink makes.
    auto* sink = new QAudioSink(output, format, this);
    auto* device = new LoopDevice(rate, sink);
    sink->setBufferSize(qsizetype{rate} * BytesPerSample * BufferMilliseconds / MillisecondsPerSecond);
    sink->setVolume(volume_);
    sink_ = sink;
    device_ = device;
    rate_ = rate;

    device->begin(block);
    sink->start(device);
    if (sink->error() != QAudio::NoError && sink->error() != QAudio::UnderrunError) {
        const QString reason = SinkErrorText(sink->error());
        closeOutput();
        return fail(reason);
    }
    // Known only now: the server may grant another buffer than asked for.
    device->setTailSamples(sink->bufferSize() / BytesPerSample + rate / PullsPerSecond);

    connect(sink, &QAudioSink::stateChanged, this, &LoopPlayer::onSinkStateChanged);
    // Queued: the device may be read on another thread than ours.
    connect(device, &LoopDevice::ended, this, &LoopPlayer::onDeviceEnded, Qt::QueuedConnection);
    errorString_.clear();
    setState(State::Playing);
    return true;
}

void LoopPlayer::setBlock(const analysis::SampleBlock& block)
{
    if (state_ == State::Playing && device_)
        device_->setBlock(block);
}

void LoopPlayer::stop()
{
    if (state_ != State::Playing || !device_)
        return;
    device_->stop();
    setState(State::Stopping);
}

void LoopPlayer::setVolume(double volume)
{
    volume_ = std::clamp(volume, 0.0, 1.0);
    if (sink_)
        sink_->setVolume(volume_);
}

void LoopPlayer::onSinkStateChanged()
{
    if (!sink_)
        return;
    // An underrun only means the sink waited for samples; it plays on.
    const QString reason = SinkErrorText(sink_->error());
    if (reason.isEmpty())
        return;
    closeOutput();
    fail(reason);
}

void LoopPlayer::onDeviceEnded()
{
    if (state_ != State::Stopping)
        return;
    closeOutput();
    setState(State::Stopped);
}

void LoopPlayer::closeOutput()
{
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

void LoopPlayer::setState(State state)
{
    if (state_ == state)
        return;
    state_ = state;
    emit stateChanged(state_);
}

bool LoopPlayer::fail(const QString& message)
{
    errorString_ = message;
    setState(State::Stopped);
    emit errorOccurred(message);
    return false;
}

}  // namespace playback
