#pragma once

#include "lab/sound_output.h"

namespace playback {
class BackgroundPlayer;
}

namespace lab {

// The window's sound: a playback::BackgroundPlayer on the default audio
// output. The player lives on a thread of its own and every call here only
// asks and returns at once: a sound server that is slow to open an output,
// or frozen, never holds up the window, and the sink's pulls are never starved
// by a slow repaint.
class LoopOutput : public SoundOutput {
    Q_OBJECT

public:
    explicit LoopOutput(QObject* parent = nullptr);
    ~LoopOutput() override;

    // Asks the player to start; true at once. A failure arrives as errorOccurred().
    bool Start(const analysis::SampleBlock& block, int rate) override;
    void SetBlock(const analysis::SampleBlock& block) override;
    bool StartFile(std::shared_ptr<playback::FrameSource> source, std::int64_t first, int rate) override;
    void SetSource(std::shared_ptr<playback::FrameSource> source) override;
    std::int64_t HeardFrame() const override;
    void Stop() override;
    void SetVolume(double volume) override;
    // As asked, until an error says otherwise: the player's own states arrive
    // late from its thread, and a stop's fade-out is not worth showing.
    bool IsPlaying() const override { return playing_; }

private:
    void SetPlaying(bool playing);

    playback::BackgroundPlayer* player_ = nullptr;  // child
    bool playing_ = false;
};

}  // namespace lab
