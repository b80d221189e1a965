#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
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

// The smallest and largest value of channel (1-based, or MixChannel) in each
// of `columns` equal stretches of the whole file, as analysis/envelope_column.h
// lays them out (all zero for an empty file).
// std::nullopt when stopped. Throws SoundError.
std::optional<std::vector<analysis::EnvelopeColumn>> ComputeEnvelope(SoundFile& file, int channel, int columns,
                                                                     const ScanControl& control = {});

// The first frame of the 640 consecutive frames of channel (or the mix) with
// the largest sum of squares, the earliest of equals. std::nullopt when
// stopped. Throws SoundError, also for a file of fewer than 640 frames.
std::optional<std::int64_t> FindLoudestStretch(SoundFile& file, int channel, const ScanControl& control = {});

}  // namespace audio
