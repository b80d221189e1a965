#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include "analysis/constants.h"
#include "analysis/stretch_summary.h"
#include "audio/sound_file.h"
#include "audio/stretch_reader.h"

namespace audio {

// The most threads one file is worth: a single reader feeds them all, and
// each holds its own tables (about half a megabyte), so more only costs.
inline constexpr int MaxThreadCount = 64;

// The threads to use when the caller leaves it open: one per core, at most MaxThreadCount.
int DefaultThreadCount();

// A range that holds no stretch whatever the file (its end before from + 640); what() says so.
class EmptyRangeError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The range from..to of file (to defaulting to the file's end), checked: one
// that holds no stretch is an EmptyRangeError; one that reaches past the
// file's end, by its end or its first stretch, a SoundError.
StretchRange CheckedRange(const SoundFile& file, std::int64_t from, std::optional<std::int64_t> to, std::int64_t hop,
                          int channel);

// The summary of every stretch of the range, computed on `threads` threads and
// handed to take(index, summary) in order on the calling thread; the stretch
// starts at StretchStart(range, index). Throws SoundError, or what take throws.
void TrackFile(SoundFile& file, const StretchRange& range, int threads,
               const std::function<void(std::int64_t index, const analysis::StretchSummary&)>& take);

// The amplitudes of harmonics 1..320 over a range of stretches, as columns:
// column c holds the stretches floor(c S / C) .. floor((c + 1) S / C) - 1 of
// the S stretches, and each cell the largest amplitude sqrt(double(Power[h]))
// of its harmonic among them (with as many columns as stretches, the
// stretch's own). Memory is C x 320 cells whatever the length.
struct SpectrogramGrid {
    std::int64_t stretches = 0;
    int columns = 0;
    std::vector<double> amplitudes;  // harmonic h of column c at c * 320 + h - 1
    std::int64_t first = 0;          // the first stretch's start
    std::int64_t hop = 0;

    double Amplitude(int column, int harmonic) const
    {
        return amplitudes[static_cast<std::size_t>(column) * analysis::HighestHarmonic +
                          static_cast<std::size_t>(harmonic - 1)];
    }
};

// At most maxColumns columns (at least 1). Throws SoundError, also for a range
// that holds no stretch.
SpectrogramGrid ComputeSpectrogram(SoundFile& file, const StretchRange& range, int maxColumns, int threads,
                                   const std::function<void(std::int64_t done, std::int64_t total)>& progress = {});

}  // namespace audio
