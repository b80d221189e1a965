#pragma once

#include <cstdint>
#include <vector>

#include "analysis/sample_block.h"
#include "audio/sound_file.h"

namespace audio {

// Stretches of 640 frames of one channel (or the mix) starting at from,
// from + hop, from + 2 hop, ... for as long as they end at or before frame to.
struct StretchRange {
    std::int64_t from = 0;
    std::int64_t to = 0;  // one past the last frame a stretch may use
    std::int64_t hop = analysis::SampleCount;
    int channel = 1;  // 1-based, or MixChannel
};

// How many stretches the range holds: floor((to - from - 640) / hop) + 1, or 0.
std::int64_t StretchCount(const StretchRange& range);

// The stretch of the range with the given index starts at from + index * hop.
inline std::int64_t StretchStart(const StretchRange& range, std::int64_t index)
{
    return range.from + index * range.hop;
}

// Reads the stretches of a range one after another, forward through the
// file: each frame is read once (frames between stretches further apart than
// 640 are skipped by the file's own seek, or decoded and dropped where seeking
// is not exact), and memory stays at one chunk of frames whatever the length.
class StretchReader {
public:
    // Throws SoundError for a channel the file lacks, or a range that needs
    // frames beyond the file's end or before its start, or a hop below 1.
    StretchReader(SoundFile& file, const StretchRange& range);
    // The stretches at the given starts instead, in ascending order (repeats
    // allowed), read forward in the same way. Throws as the other.
    StretchReader(SoundFile& file, std::vector<std::int64_t> starts, int channel);

    const StretchRange& Range() const { return range_; }
    std::int64_t Count() const { return count_; }
    // The first frame of the stretch with the given index.
    std::int64_t StartOf(std::int64_t index) const;

    // The next stretch's samples; false once all have been read. Throws SoundError.
    bool Next(analysis::SampleBlock& block);

private:
    void Fill(std::int64_t start, std::int64_t end);

    SoundFile& file_;
    StretchRange range_;
    std::vector<std::int64_t> starts_;  // when given instead of the range's hop
    std::int64_t count_ = 0;
    std::int64_t next_ = 0;
    // Values kept past offset_: values_[offset_ + i] is the value of frame
    // first_ + i of the channel or the mix.
    std::int64_t Kept() const { return static_cast<std::int64_t>(values_.size() - offset_); }

    std::vector<std::int16_t> values_;
    std::size_t offset_ = 0;
    std::int64_t first_ = 0;
    std::vector<std::int16_t> frames_;  // one chunk of interleaved frames
};

}  // namespace audio
