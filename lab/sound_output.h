#pragma once

#include <cstdint>
#include <memory>

#include <QObject>
#include <QString>

#include "analysis/sample_block.h"
#include "playback/error.h"
#include "playback/frame_source.h"

namespace lab {

// What the window plays through: a loop of 640 samples that can be handed a
// new block while it plays, or a file from a frame on. The program's is LoopOutput (the real player); a
// test hands the window one that keeps what it was given.
class SoundOutput : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Plays block over and over at rate Hz; while playing at that rate, the
    // block takes over at the next turn. False, with errorOccurred(), when
    // nothing can be played (a failure found later also comes as errorOccurred()).
    virtual bool Start(const analysis::SampleBlock& block, int rate) = 0;
    // block becomes the loop at the next turn; ignored unless playing.
    virtual void SetBlock(const analysis::SampleBlock& block) = 0;
    // Plays source once through from frame first at rate Hz, instead of any
    // loop; stops by itself at its end (playingChanged(false)).
    virtual bool StartFile(std::shared_ptr<playback::FrameSource> source, std::int64_t first, int rate) = 0;
    // Playing a file: source goes on from the same frame.
    virtual void SetSource(std::shared_ptr<playback::FrameSource> source) = 0;
    // Playing a file: the frame being heard; -1 otherwise.
    virtual std::int64_t HeardFrame() const = 0;
    // Fades out and stops.
    virtual void Stop() = 0;
    // Loudness 0..1 on the perceptual scale of a volume slider (the output
    // turns it into a gain).
    virtual void SetVolume(double volume) = 0;
    // Playing and not fading out.
    virtual bool IsPlaying() const = 0;

signals:
    void playingChanged(bool playing);
    // Not playing when this arrives.
    void errorOccurred(playback::Error error);
};

}  // namespace lab
