#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <system_error>

#include "audio/file_descriptor.h"
#include "audio/sound_file.h"

namespace audio {
namespace {

using analysis::SampleCount;
using detail::FileDescriptor;

constexpr int TempNameTries = 16;

std::string Named(const std::filesystem::path& path, const std::string& why)
{
    return path.string() + ": " + why;
}

std::string LowerExtension(const std::filesystem::path& path)
{
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

int FormatFor(const std::filesystem::path& out)
{
    const std::string ext = LowerExtension(out);
    if (ext == ".wav")
        return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    if (ext == ".flac")
        return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    throw SoundError(Named(out, "cannot tell the sound format from the name; use .wav or .flac"));
}

// A new file beside target, named after it, removed again unless Keep() is
// called: a failed write leaves nothing behind.
class TempFile {
public:
    explicit TempFile(const std::filesystem::path& target)
    {
        std::random_device seed;
        std::mt19937_64 rng(seed());
        const std::filesystem::path dir = target.parent_path().empty() ? "." : target.parent_path();
        int error = EEXIST;
        for (int attempt = 0; attempt < TempNameTries; ++attempt) {
            std::filesystem::path name =
                dir / ("." + target.filename().string() + "." + std::to_string(rng() % 1000000000) + ".tmp");
            fd_ = FileDescriptor(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
            if (fd_.get() >= 0) {
                path_ = std::move(name);
                return;
            }
            error = errno;
            if (error != EEXIST)
                break;
        }
        throw SoundError(Named(target, std::string("cannot create a file beside it: ") + std::strerror(error)));
    }
    ~TempFile()
    {
        fd_.Close();
        if (!kept_) {
            std::error_code ignored;
            std::filesystem::remove(path_, ignored);
        }
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    int fd() const { return fd_.get(); }
    const std::filesystem::path& Path() const { return path_; }

    // Closes the file and puts it in target's place.
    void MoveTo(const std::filesystem::path& target)
    {
        if (::fsync(fd_.get()) != 0 || fd_.Close() != 0)
            throw SoundError(Named(target, std::string("cannot write: ") + std::strerror(errno)));
        std::error_code error;
        std::filesystem::rename(path_, target, error);
        if (error)
            throw SoundError(Named(target, "cannot write: " + error.message()));
        kept_ = true;
    }

private:
    FileDescriptor fd_;
    std::filesystem::path path_;
    bool kept_ = false;
};

struct SndfileCloser {
    void operator()(SNDFILE* file) const noexcept { sf_close(file); }
};

}  // namespace

// out(i) = block[(i mod 640) + 1] for i = 0..round(seconds * rate) - 1
void WriteLoop(const std::filesystem::path& out, const analysis::SampleBlock& block, int rate, double seconds)
{
    const int format = FormatFor(out);
    if (rate <= 0)
        throw SoundError(Named(out, "the rate " + std::to_string(rate) + " Hz is not a sound rate"));
    if (!std::isfinite(seconds) || seconds < 0.0 || seconds * rate > 1e12)
        throw SoundError(Named(out, "cannot write " + std::to_string(seconds) + " seconds"));
    const auto frames = static_cast<std::int64_t>(std::llround(seconds * rate));

    TempFile temp(out);
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = format;
    {
        std::unique_ptr<SNDFILE, SndfileCloser> file(sf_open_fd(temp.fd(), SFM_WRITE, &info, SF_FALSE));
        if (!file)
            throw SoundError(Named(out, sf_strerror(nullptr)));
        std::array<std::int16_t, SampleCount> loop;
        std::copy(block.begin(), block.end(), loop.begin());
        for (std::int64_t done = 0; done < frames;) {
            const std::int64_t count = std::min<std::int64_t>(SampleCount, frames - done);
            if (sf_writef_short(file.get(), loop.data(), count) != count)
                throw SoundError(Named(out, std::string("cannot write: ") + sf_strerror(file.get())));
            done += count;
        }
        // The header is completed on close, so its result decides.
        if (const int error = sf_close(file.release()); error != 0)
            throw SoundError(Named(out, std::string("cannot write: ") + sf_error_number(error)));
    }
    temp.MoveTo(out);
}

}  // namespace audio
