#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "analysis/decomposition.h"
#include "audio/sound_file.h"

namespace lab {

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
// 0..LastStartOf, a channel the file lacks refused) and decomposes them.
// Throws audio::SoundError.
std::shared_ptr<const Stretch> ReadStretch(audio::SoundFile& file, std::int64_t start, int channel);

}  // namespace lab
