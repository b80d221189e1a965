#pragma once

#include <QObject>
#include <QString>

#include "analysis/sample_block.h"

namespace lab {

// What the window plays through: a loop of 640 samples that can be handed a
// new block while it plays. The program's is LoopOutput (the real player); a
// test hands the window one that keeps what it was given.
class SoundOutput : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Plays block over and over at rate Hz; while playing at that rate, the
    // block takes over at the next turn. False, with errorOccurred(), when
    // nothing can be played.
    virtual bool Start(const analysis::SampleBlock& block, int rate) = 0;
    // block becomes the loop at the next turn; ignored unless playing.
    virtual void SetBlock(const analysis::SampleBlock& block) = 0;
    // Fades out and stops.
    virtual void Stop() = 0;
    // Linear gain 0..1.
    virtual void SetVolume(double volume) = 0;
    // Playing and not fading out.
    virtual bool IsPlaying() const = 0;

signals:
    void playingChanged(bool playing);
    // One sentence, in English; not playing when this arrives.
    void errorOccurred(const QString& message);
};

}  // namespace lab
