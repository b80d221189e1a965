/*
 * Passes playback requests to a background player and keeps its own flag of whether sound is on.
 * Requests change the flag at once, and the player's errors and Stopped state lower it later
 * through signals. Every change goes through SetPlaying, so listeners hear of each change once.
 */
#include "lab/loop_output.h"

#include <utility>

#include "playback/background_player.h"
#include "playback/volume.h"

namespace lab {

LoopOutput::LoopOutput(QObject* parent) : SoundOutput(parent), player_(new playback::BackgroundPlayer(this))
{
    connect(player_, &playback::BackgroundPlayer::errorOccurred, this, [this](playback::Error error) {
        // Lowered before the error is passed on, so that a listener asking IsPlaying() gets false.
        SetPlaying(false);
        emit errorOccurred(error);
    });
    // A file ends by itself; a loop is Stopped only after Stop() or an error.
    connect(player_, &playback::BackgroundPlayer::stateChanged, this, [this](playback::LoopPlayer::State state) {
        if (state == playback::LoopPlayer::State::Stopped)
            SetPlaying(false);
    });
}

LoopOutput::~LoopOutput() = default;

bool LoopOutput::Start(const analysis::SampleBlock& block, int rate)
{
    player_->Start(block, rate);
    SetPlaying(true);
    return true;
}

void LoopOutput::SetBlock(const analysis::SampleBlock& block)
{
    // While stopped the block is dropped, not remembered: the next Start() brings its own.
    if (playing_)
        player_->SetBlock(block);
}

bool LoopOutput::StartFile(std::shared_ptr<playback::FrameSource> source, std::int64_t first, int rate)
{
    player_->StartFile(std::move(source), first, rate);
    SetPlaying(true);
    return true;
}

void LoopOutput::SetSource(std::shared_ptr<playback::FrameSource> source)
{
    if (playing_)
        player_->SetSource(std::move(source));
}

std::int64_t LoopOutput::HeardFrame() const
{
    return player_->HeardFrame();
}

void LoopOutput::Stop()
{
    player_->Stop();
    SetPlaying(false);
}

void LoopOutput::SetVolume(double volume)
{
    // The slider's position is loudness as heard; the sink takes a linear gain.
    player_->SetVolume(playback::GainForLoudness(volume));
}

void LoopOutput::SetPlaying(bool playing)
{
    // Stop() lowers the flag and the player's Stopped state follows; the second call changes
    // nothing and emits nothing.
    if (playing != playing_) {
        playing_ = playing;
        emit playingChanged(playing_);
    }
}

}  // namespace lab
