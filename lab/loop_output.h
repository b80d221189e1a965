#pragma once

#include "lab/sound_output.h"

namespace playback {
class LoopPlayer;
}

namespace lab {

// The window's sound: one playback::LoopPlayer on the default audio output.
class LoopOutput : public SoundOutput {
    Q_OBJECT

public:
    explicit LoopOutput(QObject* parent = nullptr);

    bool Start(const analysis::SampleBlock& block, int rate) override;
    void SetBlock(const analysis::SampleBlock& block) override;
    void Stop() override;
    void SetVolume(double volume) override;
    bool IsPlaying() const override;

private:
    playback::LoopPlayer* player_ = nullptr;  // a child
    bool playing_ = false;
};

}  // namespace lab
