/*
 * Makes throwaway folders and fills sound files with a generated stereo signal. The signal depends
 * only on the frame number and a fixed seed, so repeated runs write the same samples. Frames are
 * made and written chunk by chunk through one reused buffer, so memory does not grow with the
 * length of the file.
 */
#include "long_sound.h"

#include <sndfile.h>
#include <stdlib.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench_support {
namespace {

constexpr std::int64_t WriteChunk = 1 << 16;

}  // namespace

TempDir::TempDir()
{
    // mkdtemp replaces the X's in the buffer it is given, so the pattern must be writable, and
    // path_ is taken from it only afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "harmonics-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    // The error_code overload reports a failure instead of throwing out of the destructor.
    std::filesystem::remove_all(path_, ignored);
}

void WriteStereoWav(const std::filesystem::path& path, std::int64_t frames)
{
    WriteStereo(path, frames, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
}

void WriteStereo(const std::filesystem::path& path, std::int64_t frames, int format)
{
    SF_INFO info{};
    info.samplerate = LongSoundRate;
    info.channels = LongSoundChannels;
    info.format = format;
    std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> file(sf_open(path.c_str(), SFM_WRITE, &info), sf_close);
    if (!file)
        throw std::runtime_error(path.string() + ": " + sf_strerror(nullptr));
    std::vector<std::int16_t> chunk(static_cast<std::size_t>(WriteChunk) * LongSoundChannels);
    std::uint32_t noise = 1;
    for (std::int64_t done = 0; done < frames;) {
        const std::int64_t count = std::min(WriteChunk, frames - done);
        for (std::int64_t f = 0; f < count; ++f) {
            const std::int64_t t = done + f;
            noise = noise * 1664525u + 1013904223u;
            const auto left = static_cast<int>((t * 37) % 20000) - 10000;
            const auto right = static_cast<int>((t * 53) % 16000) - 8000;
            // The top byte gives -128..127, so left ends within -10128..10126 and right within
            // -8127..8127: both fit 16 bits.
            const int jitter = static_cast<int>(noise >> 24) - 128;
            chunk[static_cast<std::size_t>(f * LongSoundChannels)] = static_cast<std::int16_t>(left + jitter);
            chunk[static_cast<std::size_t>(f * LongSoundChannels + 1)] = static_cast<std::int16_t>(right - jitter);
        }
        if (sf_writef_short(file.get(), chunk.data(), count) != count)
            throw std::runtime_error(path.string() + ": short write");
        done += count;
    }
}

}  // namespace bench_support
