/*
 * Reads one fixed stretch of a regular file and decodes it into scaled samples. The descriptor is
 * opened and checked first, then the buffer is filled completely, and only then are words picked
 * out of it; a failure at either stage throws before any sample is decoded. The descriptor is
 * closed on each of these paths by its owning object.
 */
#include "analysis/sample_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <limits>
#include <utility>

namespace analysis {
namespace {

constexpr const char* OpenErrorText = "Cannot open file ";
constexpr const char* ReadErrorText = "Stream read error";

// Owns one file descriptor.
class FileHandle {
public:
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // Leaves -1 behind so that the moved-from destructor doesn't close the same descriptor.
    FileHandle(FileHandle&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    FileHandle& operator=(FileHandle&&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// O_NONBLOCK keeps a FIFO from stalling the open; anything but a regular file
// is then refused like a missing one.
FileHandle OpenRegularFile(const std::filesystem::path& file)
{
    FileHandle handle(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat info {};
    // fstat looks at the file already opened, so the type checked is that of the file later read,
    // even if the path changes meanwhile.
    if (handle.get() < 0 || ::fstat(handle.get(), &info) != 0 || !S_ISREG(info.st_mode))
        throw EFOpenError(OpenErrorText + file.string());
    return handle;
}

// One positioned request for the whole stretch; a short file ends it early.
void ReadStretch(const FileHandle& handle, std::array<unsigned char, WaveReadSize>& buffer)
{
    std::size_t done = 0;
    while (done < buffer.size()) {
        // pread may return fewer bytes than asked, so each pass resumes at done in both the buffer
        // and the file.
        const ssize_t got = ::pread(handle.get(), buffer.data() + done, buffer.size() - done,
                                    WaveDataOffset + static_cast<off_t>(done));
        if (got < 0 && errno == EINTR)
            continue;
        // End of file and real errors both leave done short, which the check after the loop turns
        // into the exception.
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    if (done != buffer.size())
        throw EReadError(ReadErrorText);
}

}  // namespace

// s -> trunc(5s / 4) clamped to [-32768, 32767]; 5s fits easily in 32 bits.
std::int16_t ScaleFileWord(std::int16_t s)
{
    // For example, -7 gives -35 / 4 = -8, and 30000 gives 37500, which is clamped to 32767.
    const std::int32_t q = (5 * static_cast<std::int32_t>(s)) / 4;
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(q, std::numeric_limits<std::int16_t>::min(),
                                                              std::numeric_limits<std::int16_t>::max()));
}

SampleBlock LoadSourceSamples(const std::filesystem::path& file)
{
    const FileHandle handle = OpenRegularFile(file);
    std::array<unsigned char, WaveReadSize> buffer{};
    ReadStretch(handle, buffer);

    SampleBlock samples;
    for (int j = 1; j <= SampleCount; ++j) {
        // The buffer starts at WaveDataOffset, so file positions are made relative to it.
        const auto at = static_cast<std::size_t>(FirstSampleByte - WaveDataOffset + SampleStride * (j - 1));
        const auto low = buffer[at];
        const auto high = buffer[at + 1];
        // Low byte first, whatever the host's byte order: FF FF becomes 65535, then -1 as a signed
        // word.
        samples[j] = ScaleFileWord(static_cast<std::int16_t>(static_cast<std::uint16_t>(low | high << 8)));
    }
    return samples;
}

}  // namespace analysis
