/*
 * Collects decoded samples in a vector until an append would pass the byte limit, then moves them
 * to a nameless temporary file and appends there. Whether the spill descriptor is open decides
 * where Append writes and Read looks, and nothing moves the samples back to memory. Writes go on
 * from the file's own offset, so appends must come one after another.
 */
#include "audio/sample_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "audio/sound_file.h"

namespace audio {
namespace {

constexpr auto ValueBytes = static_cast<std::int64_t>(sizeof(std::int16_t));

std::string SystemError(const char* what)
{
    return std::string("decoded-sample store: ") + what + ": " + std::strerror(errno);
}

// A file with no name in the temporary folder: nothing is left behind however the program ends.
detail::FileDescriptor UnnamedTemporaryFile()
{
    std::error_code error;
    std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error)
        folder = "/tmp";
    detail::FileDescriptor fd(::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
    if (fd.get() >= 0)
        return fd;
    // Some file systems lack O_TMPFILE: a named file, unlinked at once.
    std::string name = (folder / "harmonics-samples-XXXXXX").string();
    // mkostemp puts the real name in place of the X's in name, which is what the unlink below
    // needs.
    fd = detail::FileDescriptor(::mkostemp(name.data(), O_CLOEXEC));
    if (fd.get() < 0)
        throw SoundError(SystemError("cannot make a temporary file"));
    ::unlink(name.c_str());
    return fd;
}

// A write may take fewer bytes than asked, so it is repeated from where the last one ended.
bool WriteAll(int fd, const char* data, std::int64_t bytes)
{
    while (bytes > 0) {
        const ssize_t wrote = ::write(fd, data, static_cast<std::size_t>(bytes));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        data += wrote;
        bytes -= wrote;
    }
    return true;
}

}  // namespace

SampleStore::SampleStore(int channels, std::int64_t memoryLimit) : channels_(channels), memoryLimit_(memoryLimit) {}

void SampleStore::Append(std::span<const std::int16_t> interleaved)
{
    const auto frames = static_cast<std::int64_t>(interleaved.size()) / channels_;
    // Tested before anything is added: in stereo a frame takes 4 bytes, so the default limit holds
    // 134217728 frames and the next one spills.
    if (InMemory() && (frames_ + frames) * channels_ * ValueBytes > memoryLimit_)
        Spill();
    if (InMemory()) {
        memory_.insert(memory_.end(), interleaved.begin(), interleaved.end());
    } else if (!WriteAll(spill_.get(), reinterpret_cast<const char*>(interleaved.data()),
                         static_cast<std::int64_t>(interleaved.size()) * ValueBytes)) {
        throw SoundError(SystemError("cannot write the temporary file"));
    }
    // Counted only once stored, so Read refuses the frames of an append that threw.
    frames_ += frames;
}

void SampleStore::Spill()
{
    spill_ = UnnamedTemporaryFile();
    if (!WriteAll(spill_.get(), reinterpret_cast<const char*>(memory_.data()),
                  static_cast<std::int64_t>(memory_.size()) * ValueBytes))
        throw SoundError(SystemError("cannot write the temporary file"));
    // Swapping with an empty vector frees the memory, where clear() would keep the capacity.
    std::vector<std::int16_t>().swap(memory_);
}

bool SampleStore::Read(std::int64_t start, std::int64_t count, std::int16_t* out) const
{
    if (start < 0 || count < 0 || start + count > frames_)
        return false;
    const std::int64_t values = count * channels_;
    if (InMemory()) {
        std::memcpy(out, memory_.data() + start * channels_, static_cast<std::size_t>(values * ValueBytes));
        return true;
    }
    auto* bytes = reinterpret_cast<char*>(out);
    std::int64_t left = values * ValueBytes;
    // Stereo frame 1000 starts at byte 1000 * 2 * 2 = 4000.
    off_t offset = static_cast<off_t>(start * channels_ * ValueBytes);
    while (left > 0) {
        const ssize_t got = ::pread(spill_.get(), bytes, static_cast<std::size_t>(left), offset);
        if (got < 0 && errno == EINTR)
            continue;
        // On failure out may already be partly filled.
        if (got <= 0)
            return false;
        bytes += got;
        left -= got;
        offset += got;
    }
    return true;
}

}  // namespace audio
