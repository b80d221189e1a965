#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "analysis/decomposition.h"
#include "audio/sound_file.h"

namespace document {

// One stretch of 640 frames of a file, decomposed: made once on a worker
// thread, never changed after, shared by the session, the views and the
// exports (which may keep it as long as they like).
struct Stretch {
    std::filesystem::path path;
    audio::SoundInfo info;
    std::int64_t start = 0;
    int channel = 1;  // 1-based, or audio::MixChannel
    analysis::Decomposition decomposition;
};

// The last start at which a whole stretch fits in a file of info's length.
std::int64_t LastStartOf(const audio::SoundInfo& info);

// Reads frames start..start+639 of channel from file (start clamped to
// 0..LastStartOf, a channel the file lacks refused) and decomposes them under
// shaping. Throws audio::SoundError.
std::shared_ptr<Stretch> ReadStretch(audio::SoundFile& file, std::int64_t start, int channel,
                                     const analysis::Shaping& shaping = {});

// 640 samples of no file (a wave, a drawing) at rate, decomposed under shaping:
// no path, one channel of 640 frames.
std::shared_ptr<Stretch> SignalStretch(const analysis::SampleBlock& samples, int rate,
                                       const analysis::Shaping& shaping);

// The same samples under other switches and edits: the analysis is kept.
std::shared_ptr<Stretch> Reshaped(const Stretch& stretch, const analysis::Shaping& shaping);

}  // namespace document
