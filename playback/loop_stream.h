#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "analysis/constants.h"
#include "analysis/sample_block.h"
#include "playback/frame_source.h"

namespace playback {

inline constexpr int LoopLength = analysis::SampleCount;  // samples in one turn of the loop
inline constexpr int FadesPerSecond = 200;                // a fade lasts 1/200 s = 5 ms

// Samples in a 5 ms fade at rate: rate / 200, rounded half up (44100 Hz -> 221),
// and at least one.
constexpr int FadeLength(int rate)
{
    const int rounded = (rate + FadesPerSecond / 2) / FadesPerSecond;
    return rounded > 0 ? rounded : 1;
}

// Below this rate Qt 6.4's PulseAudio sink divides by zero (its 20 ms pull of
// rate * 2 * 200 / 1000 bytes rounds to nothing) and kills the program.
inline constexpr int MinimumOutputRate = 50;

// How many times each sample is held for the output: the least k with
// rate * k >= MinimumOutputRate, and 1 from that rate on (normal rates are
// played as they are). A rate of 1 Hz goes out at 50 Hz, each sample 50 times;
// 49 Hz at 98 Hz, each sample twice: the same sound, a step held, no filter.
constexpr int HoldFactor(int rate)
{
    return rate >= MinimumOutputRate || rate <= 0 ? 1 : (MinimumOutputRate + rate - 1) / rate;
}

// s * level / length rounded to nearest, halves away from zero: one step of a
// linear fade, exact in integers.
std::int16_t ScaleSample(std::int16_t s, int level, int length);

// The samples a loop player sends to its device, with no device and no toolkit:
// a 640-sample block repeated, a new block taking over only where a turn of the
// loop begins, and linear fades of FadeLength(rate) samples at start and stop.
//
// Gain of delivered sample k of the fade-in: k / F (k = 0..F-1, so the very first
// sample is silent); of the fade-out: (F-1-k) / F, ending on an exact zero. A stop
// during the fade-in ramps down from the level reached, so no jump ever occurs.
// Not thread-safe: the owner serialises calls.
class LoopStream {
public:
    explicit LoopStream(int rate);  // throws std::invalid_argument unless rate > 0

    int Rate() const { return rate_; }
    int FadeSamples() const { return fade_; }

    // Begins at position 1 of block with a fade-in; drops any pending block.
    void Start(const analysis::SampleBlock& block);

    // Plays source from frame first on, with a fade-in, once through (no
    // loop): the stream ends, without a fade, where the source ends.
    void StartFile(std::shared_ptr<FrameSource> source, std::int64_t first);
    // Another source takes over at the next sample, from the same frame on
    // (a change of channel). Ignored unless playing a file.
    void SetSource(std::shared_ptr<FrameSource> source);
    // Playing a file: the frame of the next sample to be delivered.
    std::int64_t FramePosition() const { return chunkFirst_ + static_cast<std::int64_t>(chunkNext_); }
    bool PlaysFile() const { return source_ != nullptr; }

    // block becomes the loop from the next turn on (at once if the current turn
    // has not begun). The latest call before a boundary wins.
    void SetBlock(const analysis::SampleBlock& block);

    // The fade-out begins with the next sample delivered; then the stream ends.
    void Stop();

    bool Playing() const { return phase_ == Phase::FadingIn || phase_ == Phase::Steady || phase_ == Phase::FadingOut; }
    bool Finished() const { return phase_ == Phase::Finished; }

    // Fills out from the stream; returns the samples written, fewer than
    // out.size() only where the stream ends (none before Start).
    std::size_t Read(std::span<std::int16_t> out);

    // Samples delivered since Start.
    std::int64_t Delivered() const { return delivered_; }

    // As Read, but every sample repeated hold times (HoldFactor); a sample cut
    // off at the end of out is finished at the start of the next call.
    std::size_t ReadHeld(std::span<std::int16_t> out, int hold);

private:
    enum class Phase { Idle, FadingIn, Steady, FadingOut, Finished };

    std::int16_t Next();
    std::int16_t NextOfFile();
    // s through the fade in or out under way.
    std::int16_t Faded(std::int16_t s);

    int rate_;
    int fade_;
    Phase phase_ = Phase::Idle;
    int level_ = 0;     // current gain is level_ / fade_
    int position_ = 0;  // 0-based index into block_ of the next sample
    std::int64_t delivered_ = 0;
    analysis::SampleBlock block_{};
    std::optional<analysis::SampleBlock> pending_;
    // A file's frames are read from source_ a chunk at a time: chunk_ holds
    // frames chunkFirst_.., of which chunkNext_ is delivered next.
    std::shared_ptr<FrameSource> source_;
    std::vector<std::int16_t> chunk_;
    std::int64_t chunkFirst_ = 0;
    std::size_t chunkNext_ = 0;
    std::int16_t held_ = 0;  // the sample ReadHeld still owes
    int heldLeft_ = 0;       // and how many more times
};

}  // namespace playback
