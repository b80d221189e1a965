#include "lab/loop_output.h"

#include "playback/loop_player.h"

namespace lab {

LoopOutput::LoopOutput(QObject* parent) : SoundOutput(parent), player_(new playback::LoopPlayer(this))
{
    connect(player_, &playback::LoopPlayer::stateChanged, this, [this](playback::LoopPlayer::State state) {
        // A fade-out counts as stopped: the window is done with that sound.
        const bool playing = state == playback::LoopPlayer::State::Playing;
        if (playing != playing_) {
            playing_ = playing;
            emit playingChanged(playing_);
        }
    });
    connect(player_, &playback::LoopPlayer::errorOccurred, this, &SoundOutput::errorOccurred);
}

bool LoopOutput::Start(const analysis::SampleBlock& block, int rate)
{
    return player_->start(block, rate);
}

void LoopOutput::SetBlock(const analysis::SampleBlock& block)
{
    player_->setBlock(block);
}

void LoopOutput::Stop()
{
    player_->stop();
}

void LoopOutput::SetVolume(double volume)
{
    player_->setVolume(volume);
}

bool LoopOutput::IsPlaying() const
{
    return playing_;
}

}  // namespace lab
