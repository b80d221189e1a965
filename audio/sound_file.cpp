#include "audio/sound_file.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <mpg123.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "analysis/sample_source.h"
#include "audio/file_descriptor.h"
#include "audio/frames.h"
#include "audio/sample_store.h"
#include "audio/sndfile_support.h"

// libsndfile decodes MPEG through libmpg123, whose handles print their own
// warnings on standard error ("Warning: Xing stream size off by more than
// 1%...") unless made quiet, and libsndfile never asks for quiet. This
// definition stands in front of libmpg123's for the handle libsndfile makes:
// the same handle, made quiet. What fails is reported in the programs' words.
extern "C" mpg123_handle* mpg123_new(const char* decoder, int* error)
{
    using New = mpg123_handle* (*)(const char*, int*);
    static const New libraryNew = reinterpret_cast<New>(::dlsym(RTLD_NEXT, "mpg123_new"));
    if (!libraryNew) {
        if (error)
            *error = MPG123_ERR;
        return nullptr;
    }
    mpg123_handle* handle = libraryNew(decoder, error);
    if (handle)
        mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    return handle;
}

namespace audio {
namespace {

using analysis::SampleCount;
using detail::FileDescriptor;
using detail::Named;
using detail::SndfilePtr;

// Why a read came back short: libsndfile's error, or, when it flags none, a
// file whose data ends before its header says.
std::string ShortReadCause(SNDFILE* sndfile)
{
    if (sf_error(sndfile) != SF_ERR_NO_ERROR)
        return sf_strerror(sndfile);
    return "the data ends before the length its header gives";
}

std::string FormatName(int format)
{
    SF_FORMAT_INFO major{};
    major.format = format & SF_FORMAT_TYPEMASK;
    SF_FORMAT_INFO sub{};
    sub.format = format & SF_FORMAT_SUBMASK;
    std::string name;
    if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &major, sizeof major) == 0 && major.name)
        name = major.name;
    if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &sub, sizeof sub) == 0 && sub.name)
        name += (name.empty() ? "" : ", ") + std::string(sub.name);
    return name;
}

// O_NONBLOCK keeps a FIFO from stalling the open; anything but a regular file
// is refused before libsndfile sees it.
FileDescriptor OpenRegularFile(const std::filesystem::path& path)
{
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0)
        throw SoundError(Named(path, std::string("cannot open: ") + std::strerror(errno)));
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0)
        throw SoundError(Named(path, std::string("cannot open: ") + std::strerror(errno)));
    if (!S_ISREG(status.st_mode))
        throw SoundError(Named(path, "not a regular file"));
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags >= 0)
        ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

// libsndfile's seek in Ogg/Vorbis, Opus and MPEG streams can land some hundred
// frames off while reporting the frame asked for (its issue 885); those files
// are decoded forward instead, which is exact.
bool SeeksFormatExactly(int format)
{
    switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_VORBIS:
    case SF_FORMAT_OPUS:
    case SF_FORMAT_MPEG_LAYER_I:
    case SF_FORMAT_MPEG_LAYER_II:
    case SF_FORMAT_MPEG_LAYER_III:
        return false;
    default:
        return true;
    }
}

constexpr std::int64_t DecodeChunk = 1 << 14;  // frames dropped per read when decoding forward

// libsndfile hands float and double samples to a 16-bit read unscaled, so the
// usual normalized file (-1..1) would read as almost nothing. They are read as
// doubles instead and scaled by 2^15, the factor libsndfile itself divides
// 16-bit PCM by when it normalizes: a float file made from 16-bit PCM gives
// back the very same values.
bool HoldsFloats(int format)
{
    const int sub = format & SF_FORMAT_SUBMASK;
    return sub == SF_FORMAT_FLOAT || sub == SF_FORMAT_DOUBLE;
}

constexpr double FullScale = 32768.0;

// round(v * 2^15) to nearest, ties to even, saturated to 16 bits; exact, since
// the product of a double and a power of two is. NaN carries no value and reads
// as silence, not as a full-scale spike; +-Inf saturate like any value beyond full scale.
std::int16_t SixteenBitOf(double v)
{
    if (std::isnan(v))
        return 0;
    const double scaled = std::nearbyint(v * FullScale);
    if (scaled <= -FullScale)
        return std::numeric_limits<std::int16_t>::min();
    return static_cast<std::int16_t>(std::min(scaled, FullScale - 1.0));
}

}  // namespace

struct SoundFile::Handle {
    std::filesystem::path path;
    SoundInfo info;
    FileDescriptor fd;  // outlives sndfile, which reads through it
    SndfilePtr sndfile;
    bool exactSeek = true;
    bool floats = false;
    std::vector<double> wide;                  // scratch for a float file's samples
    std::int64_t position = -1;                // the frame the next read delivers, -1 when unknown
    std::vector<std::int16_t> block;           // one block's interleaved frames
    std::shared_ptr<const SampleStore> store;  // the whole file decoded, when a scan has kept it

    void Open()
    {
        sndfile.reset();
        fd = OpenRegularFile(path);
        SF_INFO sfInfo{};
        sndfile.reset(sf_open_fd(fd.get(), SFM_READ, &sfInfo, SF_FALSE));
        if (!sndfile)
            throw SoundError(Named(path, sf_strerror(nullptr)));
        // Decoded formats (Vorbis, Opus, MPEG) then saturate at the 16-bit limits
        // instead of wrapping.
        sf_command(sndfile.get(), SFC_SET_CLIPPING, nullptr, SF_TRUE);
        info = {sfInfo.frames, sfInfo.channels, sfInfo.samplerate, FormatName(sfInfo.format)};
        exactSeek = SeeksFormatExactly(sfInfo.format);
        floats = HoldsFloats(sfInfo.format);
        position = 0;
    }

    // A decoder that failed once (a cut FLAC, say) may refuse every later
    // call, also for parts of the file it could read: a fresh one is made for the next read.
    void ReopenAfterFailure() noexcept
    {
        try {
            const SoundInfo before = info;
            Open();
            info = before;  // what the caller was told stays true
        } catch (const SoundError&) {
            position = -1;  // the next read tries again from a seek
        }
    }

    // Frames start..start+frames-1 from the store, when it holds them.
    bool ReadStored(std::int64_t start, std::int64_t frames, std::int16_t* out) const
    {
        return store && store->Read(start, frames, out);
    }

    // Puts the read position at start unless it is there already.
    void SeekTo(std::int64_t start)
    {
        if (position == start)
            return;
        if (!exactSeek) {
            DecodeForwardTo(start);
            return;
        }
        Seek(start);
    }

    void Seek(std::int64_t start)
    {
        position = -1;
        if (sf_seek(sndfile.get(), start, SEEK_SET) != start)
            throw SoundError(Named(path, std::string("cannot seek to frame ") + std::to_string(start) + ": " +
                                             ShortReadCause(sndfile.get())));
        position = start;
    }

    // Reads and drops frames up to start, from the beginning if start lies behind.
    void DecodeForwardTo(std::int64_t start)
    {
        if (position < 0 || position > start)
            Seek(0);
        std::vector<std::int16_t> scratch(static_cast<std::size_t>(std::min(start - position, DecodeChunk)) *
                                          static_cast<std::size_t>(info.channels));
        while (position < start) {
            const std::int64_t want = std::min(start - position, DecodeChunk);
            if (Read(scratch.data(), want) != want)
                throw SoundError(Named(
                    path, "cannot decode up to frame " + std::to_string(start) + ": " + ShortReadCause(sndfile.get())));
        }
    }

    std::int64_t Read(std::int16_t* out, std::int64_t frames)
    {
        const sf_count_t got = floats ? ReadFloats(out, frames) : sf_readf_short(sndfile.get(), out, frames);
        position = got >= 0 ? position + got : -1;
        return got;
    }

    sf_count_t ReadFloats(std::int16_t* out, std::int64_t frames)
    {
        const auto samples = static_cast<std::size_t>(frames) * static_cast<std::size_t>(info.channels);
        wide.resize(samples);
        const sf_count_t got = sf_readf_double(sndfile.get(), wide.data(), frames);
        const auto delivered =
            static_cast<std::size_t>(std::max<sf_count_t>(got, 0)) * static_cast<std::size_t>(info.channels);
        std::transform(wide.begin(), wide.begin() + static_cast<std::ptrdiff_t>(delivered), out, SixteenBitOf);
        return got;
    }
};

SoundFile::SoundFile(const std::filesystem::path& path) : handle_(std::make_unique<Handle>())
{
    handle_->path = path;
    handle_->Open();
}

SoundFile::~SoundFile() = default;
SoundFile::SoundFile(SoundFile&&) noexcept = default;
SoundFile& SoundFile::operator=(SoundFile&&) noexcept = default;

const std::filesystem::path& SoundFile::Path() const
{
    return handle_->path;
}
const SoundInfo& SoundFile::Info() const
{
    return handle_->info;
}

bool SoundFile::SeeksExactly() const
{
    return handle_->exactSeek;
}

void SoundFile::UseStore(std::shared_ptr<const SampleStore> store)
{
    if (store && (store->Channels() != handle_->info.channels || store->Frames() != handle_->info.frames))
        throw SoundError(Named(handle_->path, "the decoded samples kept do not match the file"));
    handle_->store = std::move(store);
}

bool SoundFile::HasStore() const
{
    return handle_->store != nullptr;
}

analysis::SampleBlock SoundFile::ReadBlock(std::int64_t start, int channel)
{
    Handle& h = *handle_;
    detail::CheckChannel(*this, channel);
    if (start < 0 || start > h.info.frames - SampleCount)
        throw SoundError(detail::StretchError(*this, start, SampleCount));

    const int channels = h.info.channels;
    h.block.resize(static_cast<std::size_t>(SampleCount) * static_cast<std::size_t>(channels));
    if (!h.ReadStored(start, SampleCount, h.block.data())) {
        try {
            h.SeekTo(start);
            const std::int64_t got = h.Read(h.block.data(), SampleCount);
            if (got != SampleCount)
                throw SoundError(Named(h.path, "only " + std::to_string(std::max<std::int64_t>(got, 0)) + " of the " +
                                                   std::to_string(SampleCount) + " frames from frame " +
                                                   std::to_string(start) +
                                                   " could be read: " + ShortReadCause(h.sndfile.get())));
        } catch (const SoundError&) {
            h.ReopenAfterFailure();
            throw;
        }
    }

    analysis::SampleBlock block;
    for (int j = 1; j <= SampleCount; ++j)
        block[j] = detail::ValueOf(h.block.data() + static_cast<std::size_t>(j - 1) * channels, channels, channel);
    return block;
}

std::int64_t ReadChannel(SoundFile& file, std::int64_t start, int channel, std::span<std::int16_t> out)
{
    detail::CheckChannel(file, channel);
    const int channels = file.Info().channels;
    const std::int64_t wanted =
        std::clamp<std::int64_t>(file.Info().frames - start, 0, static_cast<std::int64_t>(out.size()));
    std::vector<std::int16_t> frames(static_cast<std::size_t>(wanted * channels));
    const std::int64_t got = wanted > 0 ? file.ReadFrames(start, frames) : 0;
    for (std::int64_t t = 0; t < got; ++t)
        out[static_cast<std::size_t>(t)] = detail::ValueOf(frames.data() + t * channels, channels, channel);
    return got;
}

std::int64_t SoundFile::ReadFrames(std::int64_t start, std::span<std::int16_t> out)
{
    Handle& h = *handle_;
    if (start < 0 || start > h.info.frames)
        throw SoundError(detail::StretchError(*this, start, 1));
    const std::int64_t wanted =
        std::min<std::int64_t>(static_cast<std::int64_t>(out.size()) / h.info.channels, h.info.frames - start);
    if (wanted == 0)
        return 0;
    if (h.ReadStored(start, wanted, out.data()))
        return wanted;
    try {
        h.SeekTo(start);
        const std::int64_t got = h.Read(out.data(), wanted);
        if (got < 0)
            throw SoundError(Named(h.path, ShortReadCause(h.sndfile.get())));
        return got;
    } catch (const SoundError&) {
        h.ReopenAfterFailure();
        throw;
    }
}

analysis::SampleBlock ReadSelection(const std::filesystem::path& path, const Selection& selection, SoundInfo* info)
{
    if (!selection.classic) {
        SoundFile file(path);
        if (info)
            *info = file.Info();
        return file.ReadBlock(selection.start, selection.channel);
    }

    analysis::SampleBlock block;
    try {
        block = analysis::LoadSourceSamples(path);
    } catch (const analysis::EFOpenError&) {
        throw SoundError(Named(path, "cannot be opened as a regular readable file"));
    } catch (const analysis::EReadError&) {
        throw SoundError(Named(
            path, "too short for the classic stretch (bytes " + std::to_string(analysis::WaveDataOffset) + ".." +
                      std::to_string(analysis::WaveDataOffset + static_cast<long>(analysis::WaveReadSize) - 1) + ")"));
    }
    if (info) {
        // The classic reader reads no header: libsndfile's view of the file,
        // when it has one, is only for the record.
        SoundInfo facts;
        try {
            facts = SoundFile(path).Info();
        } catch (const SoundError&) {
            facts = {};
        }
        facts.rate = selection.classicRate;
        *info = facts;
    }
    return block;
}

}  // namespace audio
