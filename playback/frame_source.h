#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace playback {

// Where a played file's samples come from: the frames of one channel (or a
// mix) of a sound, asked for in order from the thread that feeds the output.
// The player knows no file format; the program hands it one of these.
class FrameSource {
public:
    virtual ~FrameSource() = default;

    // Fills out with the values of frames first, first + 1, ...; returns how
    // many, fewer than out.size() only at the end of the sound or on a failure
    // to read (which ends what plays). Never throws.
    virtual std::size_t Read(std::int64_t first, std::span<std::int16_t> out) = 0;
};

}  // namespace playback
