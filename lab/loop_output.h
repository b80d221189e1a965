#pragma once

#include <QThread>

#include "lab/sound_output.h"

namespace playback {
class LoopPlayer;
}

namespace lab {

// The window's sound: one playback::LoopPlayer on the default audio output,
// living on a thread of its own. The sink pulls its samples on the thread that
// owns it; on the window's, a slow repaint (a sanitizer build's, say) could
// starve it, and the loop would come back out of step after the gap.
class LoopOutput : public SoundOutput {
    Q_OBJECT

public:
    explicit LoopOutput(QObject* parent = nullptr);
    ~LoopOutput() override;

    // Waits for the output to open (as the player's own start() would).
    bool Start(const analysis::SampleBlock& block, int rate) override;
    // The rest only ask and return at once.
    void SetBlock(const analysis::SampleBlock& block) override;
    void Stop() override;
    void SetVolume(double volume) override;
    // As asked, until an error says otherwise: the player's own states arrive
    // late from its thread, and a stop's fade-out is not worth showing.
    bool IsPlaying() const override { return playing_; }

private:
    void SetPlaying(bool playing);

    QThread thread_;
    playback::LoopPlayer* player_ = nullptr;  // on thread_, deleted when it finishes
    bool playing_ = false;
};

}  // namespace lab
