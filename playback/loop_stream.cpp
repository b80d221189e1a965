/*
 * Makes the player's samples one at a time through a phase machine. Start and StartFile reset the
 * state and arm the fade-in; Next takes a sample from the block or from the chunk read ahead from
 * a file, and Faded applies the gain and moves the phase on. Read and ReadHeld pull from Next
 * until the phase is no longer a playing one, so the phase alone decides where the stream ends.
 */
#include "playback/loop_stream.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <utility>

namespace playback {

namespace {

constexpr std::size_t FileChunkFrames = 1024;  // read from a file's source at once

}  // namespace

// round(s * level / length), halves away from zero, in exact integers.
std::int16_t ScaleSample(std::int16_t s, int level, int length)
{
    const std::int64_t product = std::int64_t{s} * level;
    // Doubling the numerator and adding length rounds halves up on the magnitude, and the sign
    // goes back on afterwards: s = -3, level 1, length 2 gives (6 + 2) / 4 = 2, so -2.
    const std::int64_t magnitude = (2 * std::llabs(product) + length) / (2 * std::int64_t{length});
    return static_cast<std::int16_t>(product < 0 ? -magnitude : magnitude);
}

LoopStream::LoopStream(int rate) : rate_(rate), fade_(FadeLength(rate))
{
    if (rate <= 0)
        throw std::invalid_argument("sample rate must be positive, not " + std::to_string(rate));
}

void LoopStream::Start(const analysis::SampleBlock& block)
{
    source_.reset();
    chunk_.clear();
    chunkNext_ = 0;
    block_ = block;
    pending_.reset();
    heldLeft_ = 0;
    phase_ = Phase::FadingIn;
    level_ = 0;
    position_ = 0;
    delivered_ = 0;
}

void LoopStream::StartFile(std::shared_ptr<FrameSource> source, std::int64_t first)
{
    // Start drops source_ and the chunk, so the new source may be set only after it.
    Start({});
    source_ = std::move(source);
    chunkFirst_ = first;
}

void LoopStream::SetSource(std::shared_ptr<FrameSource> source)
{
    if (!source_ || !source)
        return;
    // Taken before the chunk is cleared, since the position is the sum of both counters: chunk at
    // 2048 with 100 delivered goes on from 2148.
    chunkFirst_ = FramePosition();
    chunk_.clear();
    chunkNext_ = 0;
    source_ = std::move(source);
}

std::int16_t LoopStream::NextOfFile()
{
    if (chunkNext_ == chunk_.size()) {
        // The old chunk's size is the step: 0 on the first call, so reading begins at the frame
        // asked for. A short chunk is played out; only an empty one ends the stream.
        chunkFirst_ += static_cast<std::int64_t>(chunk_.size());
        chunk_.resize(FileChunkFrames);
        chunk_.resize(source_->Read(chunkFirst_, chunk_));
        chunkNext_ = 0;
        if (chunk_.empty()) {
            // The end of the sound: silence from here, and the stream is over.
            phase_ = Phase::Finished;
            return 0;
        }
    }
    return chunk_[chunkNext_++];
}

void LoopStream::SetBlock(const analysis::SampleBlock& block)
{
    pending_ = block;
}

void LoopStream::Stop()
{
    if (phase_ != Phase::FadingIn && phase_ != Phase::Steady)
        return;
    // Nothing audible went out yet: there is nothing to fade.
    phase_ = level_ == 0 ? Phase::Finished : Phase::FadingOut;
}

std::int16_t LoopStream::Next()
{
    // Only position 0 looks at pending_, so a block handed over in mid-turn waits for the wrap
    // below.
    if (position_ == 0 && pending_) {
        block_ = *pending_;
        pending_.reset();
    }
    ++delivered_;
    if (source_) {
        const std::int16_t s = NextOfFile();
        return phase_ == Phase::Finished ? s : Faded(s);
    }
    // The block counts its samples from 1, position_ from 0.
    const std::int16_t s = block_[position_ + 1];
    position_ = (position_ + 1) % LoopLength;
    return Faded(s);
}

// The fade-in scales before raising level_, the fade-out lowers it before scaling: with fade_ = 4
// the levels run 0, 1, 2, 3, and out again 3, 2, 1, 0.
std::int16_t LoopStream::Faded(std::int16_t s)
{
    switch (phase_) {
    case Phase::FadingIn: {
        const std::int16_t faded = ScaleSample(s, level_, fade_);
        if (++level_ == fade_)
            phase_ = Phase::Steady;
        return faded;
    }
    case Phase::FadingOut:
        --level_;
        if (level_ == 0)
            phase_ = Phase::Finished;
        return ScaleSample(s, level_, fade_);
    default:
        return s;
    }
}

std::size_t LoopStream::Read(std::span<std::int16_t> out)
{
    std::size_t written = 0;
    while (written < out.size() && Playing())
        out[written++] = Next();
    return written;
}

std::size_t LoopStream::ReadHeld(std::span<std::int16_t> out, int hold)
{
    // Repeats still owed from an earlier call go out first, even if hold has dropped to 1.
    if (hold <= 1 && heldLeft_ == 0)
        return Read(out);
    std::size_t written = 0;
    while (written < out.size()) {
        if (heldLeft_ == 0) {
            // The end is looked for only between samples, so the last one gets all its repeats.
            if (!Playing())
                break;
            held_ = Next();
            heldLeft_ = hold;
        }
        out[written++] = held_;
        --heldLeft_;
    }
    return written;
}

}  // namespace playback
