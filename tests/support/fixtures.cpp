/*
 * Writes sound files through libsndfile, from samples given by the caller or from a long signal
 * computed on the way, and makes the folder they go into. The sound writers get their handle from
 * OpenForWriting and hold it in a File, which closes when the function returns; only then is the
 * file ready to be read. A sound file that cannot be opened or is written short ends in a
 * std::runtime_error that names the path. Sizes passed to libsndfile are in frames, while the
 * vectors hold single values, channels interleaved.
 */
#include "tests/support/fixtures.h"

#include <sndfile.h>
#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>

namespace fixtures {
namespace {

constexpr sf_count_t WriteChunk = 4096;

// unique_ptr does not call its deleter for a null pointer, so a failed open never reaches
// sf_close.
struct Closer {
    void operator()(SNDFILE* f) const { sf_close(f); }
};
using File = std::unique_ptr<SNDFILE, Closer>;

File OpenForWriting(const std::filesystem::path& path, int format, int channels, int rate)
{
    SF_INFO info{};
    info.format = format;
    info.channels = channels;
    info.samplerate = rate;
    File file(sf_open(path.c_str(), SFM_WRITE, &info));
    // There is no handle after a failed open, so the reason is asked for with a null one.
    if (!file)
        throw std::runtime_error(path.string() + ": " + sf_strerror(nullptr));
    return file;
}

}  // namespace

TempDir::TempDir()
{
    // mkdtemp replaces the six X in place, so it needs a writable string, and the folder's real
    // name is known only after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "harmonics-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

TempDir::~TempDir()
{
    // With an error_code, remove_all reports a failed removal there instead of throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void WriteShorts(const std::filesystem::path& path, int format, int channels, int rate,
                 const std::vector<std::int16_t>& samples)
{
    File file = OpenForWriting(path, format, channels, rate);
    // The division drops an incomplete last frame: 5 values in 2 channels make 2 frames.
    const sf_count_t frames = static_cast<sf_count_t>(samples.size()) / channels;
    // 32-bit ints are left-aligned: the 24-bit word is their top three bytes.
    std::vector<int> wide(samples.size());
    // The value 1 becomes 0x00010000, whose top three bytes are 0x000100, or 256. The lowest
    // value, -32768, gives exactly -2^31, which still fits an int.
    std::transform(samples.begin(), samples.end(), wide.begin(), [](std::int16_t v) { return v * 65536; });
    const bool wideWords = (format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_24;
    // In pieces: libvorbis fails on very large single writes.
    for (sf_count_t done = 0; done < frames;) {
        const sf_count_t count = std::min(WriteChunk, frames - done);
        // done counts frames, so it is multiplied by the channels to find the place in the vector.
        const auto at = static_cast<std::size_t>(done * channels);
        const sf_count_t written = wideWords ? sf_writef_int(file.get(), wide.data() + at, count) :
                                               sf_writef_short(file.get(), samples.data() + at, count);
        if (written != count)
            throw std::runtime_error(path.string() + ": short write");
        done += count;
    }
}

void WriteFloats(const std::filesystem::path& path, int format, int channels, int rate,
                 const std::vector<float>& samples)
{
    File file = OpenForWriting(path, format, channels, rate);
    const sf_count_t frames = static_cast<sf_count_t>(samples.size()) / channels;
    if (sf_writef_float(file.get(), samples.data(), frames) != frames)
        throw std::runtime_error(path.string() + ": short write");
}

void WriteStereo(const std::filesystem::path& path, std::int64_t frames, int format)
{
    File file = OpenForWriting(path, format, LongSoundChannels, LongSoundRate);
    // Larger blocks than the small files': an hour is 160 million values.
    constexpr std::int64_t blockFrames = 1 << 16;
    // One block of 65536 frames, 131072 values, is filled anew on each round, so memory use does
    // not grow with the length.
    std::vector<std::int16_t> block(static_cast<std::size_t>(blockFrames) * LongSoundChannels);
    std::uint32_t noise = 1;
    for (std::int64_t done = 0; done < frames;) {
        const std::int64_t count = std::min(blockFrames, frames - done);
        for (std::int64_t f = 0; f < count; ++f) {
            // Counted from the start of the sound, not of the block, so the ramps run on across
            // block borders. It has to be 64 bits wide: an hour is 158760000 frames, and times 37
            // that is about 5.9 billion.
            const std::int64_t t = done + f;
            noise = noise * 1664525u + 1013904223u;  // a fixed sequence, so every run writes the same sound
            const auto left = static_cast<int>((t * 37) % 20000) - 10000;
            const auto right = static_cast<int>((t * 53) % 16000) - 8000;
            // The top eight bits give 0 to 255, so jitter is -128 to 127. With it the left channel
            // stays within -10128 to 10126 and the right within -8127 to 8127, so the casts below
            // lose nothing.
            const int jitter = static_cast<int>(noise >> 24) - 128;
            block[static_cast<std::size_t>(f * LongSoundChannels)] = static_cast<std::int16_t>(left + jitter);
            block[static_cast<std::size_t>(f * LongSoundChannels + 1)] = static_cast<std::int16_t>(right - jitter);
        }
        if (sf_writef_short(file.get(), block.data(), count) != count)
            throw std::runtime_error(path.string() + ": short write");
        done += count;
    }
}

void WriteStereoWav(const std::filesystem::path& path, std::int64_t frames)
{
    WriteStereo(path, frames, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
}

void WriteText(const std::filesystem::path& path, const std::string& text)
{
    // Binary mode keeps line ends as they are given on every platform.
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::int16_t> MixedValues(std::size_t count, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> dist(-32768, 32767);
    std::vector<std::int16_t> values(count);
    for (auto& v : values)
        v = static_cast<std::int16_t>(dist(rng));
    // Random draws may miss the two ends of the range, so they are put in by hand: with 12 values,
    // at index 4 and 6. Two values or fewer stay as drawn.
    if (count > 2) {
        values[count / 3] = -32768;
        values[count / 2] = 32767;
    }
    return values;
}

std::vector<std::string> Names(const std::filesystem::path& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives its entries in no set order, so sorting is what makes the result
    // comparable with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace fixtures
