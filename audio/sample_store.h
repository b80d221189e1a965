#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "audio/file_descriptor.h"

namespace audio {

// Decoded 16-bit interleaved frames of a whole file, kept so that any stretch
// of it can be read back at once. Frames are appended in order (by the scan
// that decodes the file anyway); once sealed the store only serves reads and
// may be shared by any number of threads. Up to memoryLimit bytes stay in
// memory; a longer file spills to an unlinked temporary file (gone with the
// store, even after a crash) that is read with pread.
class SampleStore {
public:
    static constexpr std::int64_t DefaultMemoryLimit = std::int64_t{512} << 20;  // bytes

    explicit SampleStore(int channels, std::int64_t memoryLimit = DefaultMemoryLimit);
    SampleStore(const SampleStore&) = delete;
    SampleStore& operator=(const SampleStore&) = delete;

    int Channels() const { return channels_; }
    std::int64_t Frames() const { return frames_; }
    bool InMemory() const { return spill_.get() < 0; }

    // Adds interleaved frames (a whole number of them) after those kept. Throws SoundError
    // when the temporary file cannot be made or written.
    void Append(std::span<const std::int16_t> interleaved);

    // Frames start..start+count-1 into out (count * channels values); false
    // when they are not all kept or the temporary file fails to read.
    bool Read(std::int64_t start, std::int64_t count, std::int16_t* out) const;

private:
    void Spill();

    int channels_;
    std::int64_t memoryLimit_;
    std::int64_t frames_ = 0;
    std::vector<std::int16_t> memory_;
    detail::FileDescriptor spill_;
};

}  // namespace audio
