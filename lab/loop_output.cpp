#include "lab/loop_output.h"

#include "playback/loop_player.h"

namespace lab {

LoopOutput::LoopOutput(QObject* parent) : SoundOutput(parent), player_(new playback::LoopPlayer)
{
    thread_.setObjectName(QStringLiteral("sound"));
    player_->moveToThread(&thread_);
    connect(&thread_, &QThread::finished, player_, &QObject::deleteLater);
    // Queued: it arrives on this object's thread.
    connect(player_, &playback::LoopPlayer::errorOccurred, this, [this](const QString& message) {
        SetPlaying(false);
        emit errorOccurred(message);
    });
    thread_.start();
}

LoopOutput::~LoopOutput()
{
    thread_.quit();
    thread_.wait();
}

bool LoopOutput::Start(const analysis::SampleBlock& block, int rate)
{
    bool started = false;
    QMetaObject::invokeMethod(
        player_, [this, &block, rate, &started] { started = player_->start(block, rate); },
        Qt::BlockingQueuedConnection);
    SetPlaying(started);
    return started;
}

void LoopOutput::SetBlock(const analysis::SampleBlock& block)
{
    if (playing_)
        QMetaObject::invokeMethod(player_, [this, block] { player_->setBlock(block); });
}

void LoopOutput::Stop()
{
    QMetaObject::invokeMethod(player_, [this] { player_->stop(); });
    SetPlaying(false);
}

void LoopOutput::SetVolume(double volume)
{
    QMetaObject::invokeMethod(player_, [this, volume] { player_->setVolume(volume); });
}

void LoopOutput::SetPlaying(bool playing)
{
    if (playing != playing_) {
        playing_ = playing;
        emit playingChanged(playing_);
    }
}

}  // namespace lab
