#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

#include "analysis/sample_block.h"
#include "analysis/selection.h"

namespace audio {

class SampleStore;

// A file that cannot be used; what() names the file and says why.
class SoundError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The selection and file facts are the core's types, so that layers which
// never read a file (the text forms of results) can name them too.
using analysis::MixChannel;
using analysis::Selection;
using analysis::SoundInfo;

// An open sound file, read through libsndfile's 16-bit conversion with clipping on;
// float and double files are taken as normalized (-1..1) and scaled by 2^15,
// a NaN sample read as 0.
class SoundFile {
public:
    explicit SoundFile(const std::filesystem::path& path);  // throws SoundError
    // A moved-from SoundFile may only be assigned to or destroyed.
    ~SoundFile();
    SoundFile(SoundFile&&) noexcept;
    SoundFile& operator=(SoundFile&&) noexcept;

    const std::filesystem::path& Path() const;
    const SoundInfo& Info() const;

    // False for Ogg/Vorbis, Opus and MPEG files, which are decoded forward
    // instead of sought (see ReadBlock): a scan keeps their samples in a store.
    bool SeeksExactly() const;
    // Reads come from store (the whole file decoded, as a scan kept it) from
    // now on: exact and as quick as a WAV's. Throws SoundError when its shape is not the file's.
    void UseStore(std::shared_ptr<const SampleStore> store);
    bool HasStore() const;

    // Frames start..start+639 of channel (or the mix, rounded to nearest, ties to
    // even): one seek and one read. Throws SoundError, never returns a partial block.
    // Ogg/Vorbis, Opus and MPEG files without a store, whose seeking libsndfile does not make exact, are
    // decoded forward instead, from the last read or from their start: the same
    // values, at a cost that grows with start (about 1/300 of the time skipped).
    // After a failed read the decoder is made anew, so that the next read works
    // wherever the file is readable.
    analysis::SampleBlock ReadBlock(std::int64_t start, int channel);

    // Up to out.size() / channels interleaved frames from start; returns the frames read.
    std::int64_t ReadFrames(std::int64_t start, std::span<std::int16_t> out);

private:
    struct Handle;
    std::unique_ptr<Handle> handle_;
};

// Up to out.size() values of channel (or the mix, as ReadBlock makes it) from
// frame start on; returns how many, fewer only at the file's end. Throws SoundError.
std::int64_t ReadChannel(SoundFile& file, std::int64_t start, int channel, std::span<std::int16_t> out);

// The 640 samples a selection names; info, when given, receives the file's facts
// (for a classic selection: frames, channels and format as far as libsndfile
// knows them, the rate from the selection). Throws SoundError.
analysis::SampleBlock ReadSelection(const std::filesystem::path& path, const Selection& selection,
                                    SoundInfo* info = nullptr);

// How long a loop is written or played unless asked otherwise.
inline constexpr double DefaultLoopSeconds = 2.0;

// The format a loop is written in, told by the extension (either case); none
// for any other name.
enum class LoopFormat { Wav, Flac };
std::optional<LoopFormat> LoopFormatOf(const std::filesystem::path& out);

// block repeated for seconds at rate, mono 16-bit, to out (.wav or .flac by its
// extension), whole or not at all (files::AtomicFile). A WAV whose data would
// pass the 32-bit sizes of a RIFF header is written as RF64. Throws SoundError
// (a failed write: "cannot write OUT: CAUSE").
void WriteLoop(const std::filesystem::path& out, const analysis::SampleBlock& block, int rate, double seconds);

// Fills its span with the next samples of a sound, in order.
using SampleFill = std::function<void(std::span<std::int16_t>)>;

// As WriteLoop, but the sound is whatever fill gives, asked for a chunk at a
// time from the first frame on.
void WriteSound(const std::filesystem::path& out, int rate, double seconds, const SampleFill& fill);

// The RIFF WAV header counts the bytes after its first 8 in 32 bits; beyond
// that only RF64 says the length truly.
enum class WavContainer { Riff, Rf64 };
inline constexpr std::uint64_t RiffSizeLimit = 0xFFFFFFFFu;
// More than libsndfile's PCM header with every chunk it adds.
inline constexpr std::uint64_t WavHeaderAllowance = 4096;

// Riff while frames x bytesPerFrame data bytes and the header fit the RIFF size field.
constexpr WavContainer WavContainerFor(std::int64_t frames, int bytesPerFrame)
{
    const auto data = static_cast<std::uint64_t>(frames) * static_cast<std::uint64_t>(bytesPerFrame);
    return data <= RiffSizeLimit - WavHeaderAllowance ? WavContainer::Riff : WavContainer::Rf64;
}

}  // namespace audio
