#pragma once

#include <cstdint>
#include <string>

namespace analysis {

inline constexpr int MixChannel = 0;  // the channels averaged, instead of one 1-based channel

// The facts of the sound file a stretch comes from.
struct SoundInfo {
    std::int64_t frames = 0;
    int channels = 0;
    int rate = 0;
    std::string format;  // as the decoder names it, e.g. "WAV (Microsoft), Signed 16 bit PCM"
};

// Where 640 samples come from: a stretch of frames of one channel or the mix,
// or the classic window's fixed byte positions (no header is read then, so the
// rate is the caller's).
struct Selection {
    std::int64_t start = 0;  // first frame, 0-based
    int channel = 1;         // 1-based, or MixChannel
    bool classic = false;
    int classicRate = 44100;
};

}  // namespace analysis
