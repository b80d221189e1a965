#pragma once

// Sound files made by the tests and benchmarks themselves, with libsndfile,
// in a folder of their own that is removed afterwards.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace fixtures {

// A fresh folder under the system's temporary one, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Interleaved 16-bit values, written as they are (format's subtype PCM_16),
// or as value * 256 when the subtype is PCM_24.
void WriteShorts(const std::filesystem::path& path, int format, int channels, int rate,
                 const std::vector<std::int16_t>& samples);

// Interleaved floats, written as they are (no scaling) to a float file.
void WriteFloats(const std::filesystem::path& path, int format, int channels, int rate,
                 const std::vector<float>& samples);

// A long stereo 16-bit sound, LongSoundRate Hz: two detuned ramps and a
// little noise, so that no two blocks are alike. Written block by block, so
// that an hour of it never sits in memory; format is libsndfile's (e.g.
// SF_FORMAT_OGG | SF_FORMAT_VORBIS).
inline constexpr int LongSoundRate = 44100;
inline constexpr int LongSoundChannels = 2;
void WriteStereo(const std::filesystem::path& path, std::int64_t frames, int format);
// The same as a 16-bit WAV.
void WriteStereoWav(const std::filesystem::path& path, std::int64_t frames);

void WriteText(const std::filesystem::path& path, const std::string& text);

// Deterministic values over the whole 16-bit range, both ends included.
std::vector<std::int16_t> MixedValues(std::size_t count, unsigned seed);

// The names in a folder, for checking that nothing was left behind.
std::vector<std::string> Names(const std::filesystem::path& dir);

}  // namespace fixtures
