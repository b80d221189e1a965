#pragma once

#include <QIODevice>

#include <atomic>
#include <memory>
#include <mutex>

#include "analysis/sample_block.h"
#include "playback/loop_stream.h"

namespace playback {

// The sequential device the player reads and hands to its QAudioSink: a LoopStream as 16-bit
// little-endian mono (each sample held a whole number of times where the
// loop's rate is too low for the output), generated on demand (nothing is queued here, so memory
// stays fixed however long it plays), then a stretch of silence so that the
// fade-out has left the sink's buffer before the output is closed.
//
// The sink reads on the thread that owns it while the player's owner may hand
// over blocks on another, and PulseAudio asks atEnd() from its own thread: the
// stream sits behind a mutex and the end is an atomic flag.
class LoopDevice : public QIODevice {
    Q_OBJECT

public:
    // rate is the loop's; each of its samples goes out hold times (HoldFactor).
    LoopDevice(int rate, int hold, QObject* parent = nullptr);

    // Opens the device (read-only, unbuffered: any read-ahead here would delay
    // every change) and starts the stream at block.
    void Begin(const analysis::SampleBlock& block);
    // Opens the device and starts the stream playing source from frame first.
    void BeginFile(std::shared_ptr<FrameSource> source, std::int64_t first);
    void SetBlock(const analysis::SampleBlock& block);
    void SetSource(std::shared_ptr<FrameSource> source);
    // Playing a file: the frame of the next sample the sink will read.
    std::int64_t FramePosition() const;
    void Stop();
    // Silence delivered after the fade-out, in samples.
    void SetTailSamples(qint64 samples);

    bool isSequential() const override { return true; }
    bool atEnd() const override;
    qint64 bytesAvailable() const override;

signals:
    // Once the fade-out and the silence after it have been read; emitted on the
    // reading thread.
    void ended();

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    mutable std::mutex mutex_;
    LoopStream stream_;
    const int hold_;
    qint64 tailLeft_ = 0;
    std::atomic<bool> ended_{false};
};

}  // namespace playback
