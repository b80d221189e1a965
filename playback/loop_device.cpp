/*
 * Feeds the audio output with samples pulled from a LoopStream, followed by a counted tail of
 * silence. Control calls change the stream under the mutex, and readData takes the same lock while
 * it generates, so a change lands between two reads. Once the stream has finished and the tail is
 * used up, readData sets ended_ and emits ended().
 */
#include "playback/loop_device.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

namespace playback {

namespace {

constexpr qint64 BytesPerSample = sizeof(std::int16_t);
constexpr std::size_t ScratchSamples = 512;  // generated per step, copied out at once

// The samples are copied out as they lie in memory.
static_assert(std::endian::native == std::endian::little, "the device delivers little-endian samples");

}  // namespace

LoopDevice::LoopDevice(int rate, int hold, QObject* parent) : QIODevice(parent), stream_(rate), hold_(hold) {}

void LoopDevice::Begin(const analysis::SampleBlock& block)
{
    {
        const std::lock_guard lock(mutex_);
        stream_.Start(block);
        tailLeft_ = 0;
        ended_ = false;
    }
    if (!isOpen())
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

void LoopDevice::BeginFile(std::shared_ptr<FrameSource> source, std::int64_t first)
{
    {
        const std::lock_guard lock(mutex_);
        stream_.StartFile(std::move(source), first);
        tailLeft_ = 0;
        ended_ = false;
    }
    if (!isOpen())
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

void LoopDevice::SetSource(std::shared_ptr<FrameSource> source)
{
    const std::lock_guard lock(mutex_);
    stream_.SetSource(std::move(source));
}

std::int64_t LoopDevice::FramePosition() const
{
    const std::lock_guard lock(mutex_);
    return stream_.FramePosition();
}

void LoopDevice::SetBlock(const analysis::SampleBlock& block)
{
    const std::lock_guard lock(mutex_);
    stream_.SetBlock(block);
}

void LoopDevice::Stop()
{
    const std::lock_guard lock(mutex_);
    stream_.Stop();
}

// Call after Begin or BeginFile, which both reset the tail to zero. A negative count is taken as
// none.
void LoopDevice::SetTailSamples(qint64 samples)
{
    const std::lock_guard lock(mutex_);
    tailLeft_ = std::max<qint64>(samples, 0);
}

bool LoopDevice::atEnd() const
{
    return ended_;
}

qint64 LoopDevice::bytesAvailable() const
{
    // Always a full turn of the loop until the end: the samples are made on demand.
    return (ended_ ? 0 : LoopLength * BytesPerSample) + QIODevice::bytesAvailable();
}

qint64 LoopDevice::readData(char* data, qint64 maxSize)
{
    // Only whole samples are delivered: a request for 7 bytes yields at most 3 samples, or 6
    // bytes.
    const qint64 wanted = maxSize / BytesPerSample;
    qint64 done = 0;
    bool endedNow = false;
    {
        const std::lock_guard lock(mutex_);
        std::array<std::int16_t, ScratchSamples> scratch{};
        while (done < wanted) {
            const auto step = static_cast<std::size_t>(std::min<qint64>(wanted - done, ScratchSamples));
            std::size_t got = stream_.ReadHeld(std::span(scratch.data(), step), hold_);
            // The tail fills what the finished stream leaves of a step. With 200 samples got of
            // 512 and a tail of 1000, 312 zeros complete the step and 688 remain; if the stream
            // gives nothing more, the next step takes 512, and the last 176 fall short and end the
            // read.
            if (got < step && stream_.Finished() && tailLeft_ > 0) {
                const auto silence =
                    static_cast<std::size_t>(std::min<qint64>(static_cast<qint64>(step - got), tailLeft_));
                std::fill_n(scratch.begin() + static_cast<std::ptrdiff_t>(got), silence, std::int16_t{0});
                got += silence;
                tailLeft_ -= static_cast<qint64>(silence);
            }
            std::memcpy(data + done * BytesPerSample, scratch.data(), got * BytesPerSample);
            done += static_cast<qint64>(got);
            if (got < step)
                break;
        }
        // Testing ended_ limits the signal to one per start, however often the device is read
        // afterwards.
        if (stream_.Finished() && tailLeft_ == 0 && !ended_) {
            ended_ = true;
            endedNow = true;
        }
    }
    // Emitted after the lock is released: a directly connected slot that calls back into this
    // device would otherwise deadlock, as the mutex is not recursive.
    if (endedNow)
        emit ended();
    return done * BytesPerSample;
}

qint64 LoopDevice::writeData(const char*, qint64)
{
    return -1;
}

}  // namespace playback
