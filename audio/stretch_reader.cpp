#include "audio/stretch_reader.h"

#include <algorithm>
#include <string>
#include <utility>

#include "audio/frames.h"

namespace audio {

namespace {

using analysis::SampleCount;

constexpr std::int64_t ChunkFrames = 1 << 14;  // frames per read

}  // namespace

std::int64_t StretchCount(const StretchRange& range)
{
    if (range.hop < 1 || range.to - range.from < SampleCount)
        return 0;
    return (range.to - range.from - SampleCount) / range.hop + 1;
}

StretchReader::StretchReader(SoundFile& file, const StretchRange& range) : file_(file), range_(range)
{
    detail::CheckChannel(file, range.channel);
    if (range.hop < 1)
        throw SoundError(file.Path().string() + ": stretches need a hop of at least one frame");
    count_ = StretchCount(range);
    if (count_ > 0) {
        const std::int64_t last = StretchStart(range, count_ - 1);
        if (range.from < 0 || last > file.Info().frames - SampleCount)
            throw SoundError(detail::StretchError(file, range.from, last + SampleCount - range.from));
    }
    first_ = range.from;
    frames_.resize(static_cast<std::size_t>(ChunkFrames) * static_cast<std::size_t>(file.Info().channels));
}

StretchReader::StretchReader(SoundFile& file, std::vector<std::int64_t> starts, int channel)
    : file_(file), starts_(std::move(starts))
{
    detail::CheckChannel(file, channel);
    if (!std::is_sorted(starts_.begin(), starts_.end()))
        throw SoundError(file.Path().string() + ": stretches must be read in order");
    range_.channel = channel;
    count_ = static_cast<std::int64_t>(starts_.size());
    if (count_ > 0) {
        range_.from = starts_.front();
        range_.to = starts_.back() + SampleCount;
        if (range_.from < 0 || starts_.back() > file.Info().frames - SampleCount)
            throw SoundError(detail::StretchError(file, range_.from, range_.to - range_.from));
    }
    first_ = range_.from;
    frames_.resize(static_cast<std::size_t>(ChunkFrames) * static_cast<std::size_t>(file.Info().channels));
}

std::int64_t StretchReader::StartOf(std::int64_t index) const
{
    return starts_.empty() ? StretchStart(range_, index) : starts_[static_cast<std::size_t>(index)];
}

// Appends the values of frames [start, end) to values_, which ends at start.
void StretchReader::Fill(std::int64_t start, std::int64_t end)
{
    const int channels = file_.Info().channels;
    while (start < end) {
        const std::int64_t want = std::min(end - start, ChunkFrames);
        const std::span<std::int16_t> chunk(frames_.data(), static_cast<std::size_t>(want * channels));
        const std::int64_t got = file_.ReadFrames(start, chunk);
        if (got != want)
            throw SoundError(file_.Path().string() + ": frames " + std::to_string(start) + ".." +
                             std::to_string(start + want - 1) + " could not be read");
        for (std::int64_t t = 0; t < got; ++t)
            values_.push_back(detail::ValueOf(frames_.data() + t * channels, channels, range_.channel));
        start += got;
    }
}

bool StretchReader::Next(analysis::SampleBlock& block)
{
    if (next_ >= count_)
        return false;
    const std::int64_t start = StartOf(next_);
    const std::int64_t have = first_ + Kept();
    // Pass over what lies before the stretch; skip a gap without keeping it.
    if (start >= have) {
        values_.clear();
        offset_ = 0;
    } else {
        offset_ += static_cast<std::size_t>(start - first_);
    }
    first_ = start;
    const std::int64_t haveNow = first_ + Kept();
    if (haveNow < start + SampleCount) {
        // What was passed over goes once per read, not once per stretch: moving
        // the values kept after it would otherwise cost a chunk per stretch.
        values_.erase(values_.begin(), values_.begin() + static_cast<std::ptrdiff_t>(offset_));
        offset_ = 0;
        // Read ahead a whole chunk at once, but never past the range's end, nor
        // when the next stretch lies beyond it (the chunk would be dropped unread).
        std::int64_t end = std::max(start + SampleCount, haveNow + ChunkFrames);
        if (next_ + 1 < count_ && StartOf(next_ + 1) >= end)
            end = start + SampleCount;
        end = std::min(end, StartOf(count_ - 1) + SampleCount);
        Fill(haveNow, end);
    }
    for (int j = 1; j <= SampleCount; ++j)
        block[j] = values_[offset_ + static_cast<std::size_t>(j - 1)];
    ++next_;
    return true;
}

}  // namespace audio
