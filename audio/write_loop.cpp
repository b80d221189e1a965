/*
 * Writes mono 16-bit sound to a .wav or .flac file, a chunk at a time, from a fill function or by
 * repeating one block. WriteSound checks the request, chooses the format from the name and length,
 * and has libsndfile encode into a files::AtomicFile through the callbacks of VirtualIo. The sound
 * must be closed before the file is committed, because closing still writes to it. WriteLoop is
 * WriteSound with a fill that copies the block.
 */
#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <optional>
#include <span>
#include <string>

#include "audio/sndfile_support.h"
#include "audio/sound_file.h"
#include "files/atomic_file.h"

namespace audio {
namespace {

using analysis::SampleCount;

constexpr int BytesPerFrame = 2;  // mono 16-bit

using detail::Named;

int FormatFor(const std::filesystem::path& out, std::int64_t frames)
{
    const std::optional<LoopFormat> format = LoopFormatOf(out);
    // The length matters as well as the name: RIFF keeps its sizes in 32 bits, which RF64 gets
    // round for longer data.
    if (format == LoopFormat::Wav)
        return (WavContainerFor(frames, BytesPerFrame) == WavContainer::Riff ? SF_FORMAT_WAV : SF_FORMAT_RF64) |
               SF_FORMAT_PCM_16;
    if (format == LoopFormat::Flac)
        return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    throw SoundError(Named(out, "cannot tell the sound format from the name; use .wav or .flac"));
}

// libsndfile writes through the atomic file, so that every write and seek is
// checked there and a failure keeps its cause from errno.
files::AtomicFile& FileOf(void* user)
{
    // The user pointer is the address of the AtomicFile that WriteSound gives to sf_open_virtual,
    // so that file must outlive the SNDFILE.
    return *static_cast<files::AtomicFile*>(user);
}

SF_VIRTUAL_IO VirtualIo()
{
    SF_VIRTUAL_IO io{};
    io.get_filelen = [](void* user) -> sf_count_t { return FileOf(user).Size(); };
    io.seek = [](sf_count_t offset, int whence, void* user) -> sf_count_t { return FileOf(user).Seek(offset, whence); };
    io.read = [](void* data, sf_count_t count, void* user) -> sf_count_t {
        return FileOf(user).Read(data, static_cast<std::size_t>(count));
    };
    io.write = [](const void* data, sf_count_t count, void* user) -> sf_count_t {
        // All or nothing: a failed write reports 0 items, which libsndfile sees as a short write.
        return FileOf(user).Write(data, static_cast<std::size_t>(count)) ? count : 0;
    };
    io.tell = [](void* user) -> sf_count_t { return FileOf(user).Seek(0, SEEK_CUR); };
    return io;
}

}  // namespace

std::optional<LoopFormat> LoopFormatOf(const std::filesystem::path& out)
{
    std::string ext = out.extension().string();
    // Taken as unsigned char because tolower is undefined for negative values. "Tone.WAV" counts
    // as .wav, while a file named just ".wav" has no extension and gives nullopt.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == ".wav")
        return LoopFormat::Wav;
    if (ext == ".flac")
        return LoopFormat::Flac;
    return std::nullopt;
}

// Frames 0..round(seconds * rate) - 1 of what fill gives, asked for in order
// a chunk at a time.
void WriteSound(const std::filesystem::path& out, int rate, double seconds, const SampleFill& fill)
{
    if (rate <= 0)
        throw SoundError(Named(out, "the rate " + std::to_string(rate) + " Hz is not a sound rate"));
    // The cap of 1e12 frames also keeps llround within 64 bits.
    if (!std::isfinite(seconds) || seconds < 0.0 || seconds * rate > 1e12)
        throw SoundError(Named(out, "cannot write " + std::to_string(seconds) + " seconds"));
    const auto frames = static_cast<std::int64_t>(std::llround(seconds * rate));
    // Done before the AtomicFile exists, so an unknown extension throws without opening any
    // output.
    const int format = FormatFor(out, frames);

    try {
        files::AtomicFile file(out);
        SF_INFO info{};
        info.samplerate = rate;
        info.channels = 1;
        info.format = format;
        SF_VIRTUAL_IO io = VirtualIo();
        SNDFILE* sound = sf_open_virtual(&io, SFM_WRITE, &info, &file);
        // With no handle to ask, a null pointer fetches the error of the failed open.
        if (!sound)
            throw SoundError(Named(out, sf_strerror(nullptr)));
        std::array<std::int16_t, SampleCount> chunk;
        bool complete = true;
        for (std::int64_t done = 0; done < frames && complete;) {
            // Only the last chunk may be short: 0.5 s at 44100 Hz is 22050 frames, 34 chunks of
            // 640 and one of 290.
            const std::int64_t count = std::min<std::int64_t>(SampleCount, frames - done);
            fill(std::span(chunk).first(static_cast<std::size_t>(count)));
            complete = sf_writef_short(sound, chunk.data(), count) == count;
            done += count;
        }
        // Copied now, since closing frees the handle the text belongs to.
        const std::string libraryError = sf_strerror(sound);
        // The header is completed on close, so its result counts too.
        complete = sf_close(sound) == 0 && complete;
        // Only a failure the file knows nothing of is reported with libsndfile's text. If the file
        // itself failed, control goes on to Commit, and a WriteError becomes a SoundError below.
        if (!complete && !file.Failed())
            throw SoundError("cannot write " + out.string() + ": " + libraryError);
        file.Commit();
    } catch (const files::WriteError& error) {
        throw SoundError(error.what());
    }
}

// out(i) = block[(i mod 640) + 1] for i = 0..round(seconds * rate) - 1: each
// chunk of 640 begins where the block does.
void WriteLoop(const std::filesystem::path& out, const analysis::SampleBlock& block, int rate, double seconds)
{
    // Relies on WriteSound asking for SampleCount samples each time but the last; another chunk
    // size there would break the loop's period or read past the block.
    WriteSound(out, rate, seconds,
               [&block](std::span<std::int16_t> chunk) { std::copy_n(block.begin(), chunk.size(), chunk.begin()); });
}

}  // namespace audio
