#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analysis/envelope_column.h"
#include "audio/sample_store.h"
#include "audio/sound_file.h"

namespace audio {

// Lets a whole-file scan run on a worker thread: it reports after each chunk
// and stops early when asked.
struct ScanControl {
    // Frames scanned so far and in all; returning false stops the scan.
    std::function<bool(std::int64_t done, std::int64_t total)> progress;
    // Set from any thread to stop the scan after the chunk in hand.
    const std::atomic<bool>* cancel = nullptr;
    std::int64_t chunkFrames = 1 << 16;
    // When given, receives every frame of the file as it is scanned (all channels).
    SampleStore* keep = nullptr;
};

// A whole file's envelope, or as much of it as could be read: a file whose
// data fails part-way (a FLAC cut short) still shows what comes before.
struct Envelope {
    std::vector<analysis::EnvelopeColumn> columns;
    // Frames 0..readFrames - 1 were read: the file's length when all were.
    std::int64_t readFrames = 0;
    // Why reading stopped at readFrames, naming the file; empty when the whole file was read.
    std::string failure;

    bool Whole() const { return failure.empty(); }
};

// The smallest and largest value of channel (1-based, or MixChannel) in each
// of `columns` equal stretches of the whole file, as analysis/envelope_column.h
// lays them out (all zero for an empty file). When a read fails part-way the
// scan ends there: the columns before it hold their extremes, the one it cuts
// those of its frames read, the rest zero. std::nullopt when stopped. Throws
// SoundError for a channel the file lacks.
std::optional<Envelope> ComputeEnvelope(SoundFile& file, int channel, int columns, const ScanControl& control = {});

// The first frame of the 640 consecutive frames of channel (or the mix) with
// the largest sum of squares, the earliest of equals. std::nullopt when
// stopped. Throws SoundError, also for a file of fewer than 640 frames or one
// whose data cannot all be read.
std::optional<std::int64_t> FindLoudestStretch(SoundFile& file, int channel, const ScanControl& control = {});

}  // namespace audio
