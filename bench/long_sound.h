#pragma once

// What the benchmarks on long files share: a temporary folder that goes away
// with its files, and a long 44.1 kHz stereo 16-bit WAV to read from.

#include <cstdint>
#include <filesystem>

namespace bench_support {

inline constexpr int LongSoundRate = 44100;
inline constexpr int LongSoundChannels = 2;
inline constexpr std::int64_t HourFrames = std::int64_t{LongSoundRate} * 3600;

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Two detuned tones and a little noise, so that no two blocks are alike, in
// libsndfile's format (e.g. SF_FORMAT_OGG | SF_FORMAT_VORBIS).
void WriteStereo(const std::filesystem::path& path, std::int64_t frames, int format);
// The same as a 16-bit WAV.
void WriteStereoWav(const std::filesystem::path& path, std::int64_t frames);

}  // namespace bench_support
