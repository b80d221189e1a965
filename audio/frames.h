#pragma once

// Internal to the audio library: taking one value out of an interleaved frame,
// and the error texts every reader shares.

#include <cstdint>
#include <string>

#include "audio/sound_file.h"

namespace audio::detail {

// round(sum / channels), ties to even, in integers: the mean of 16-bit values
// stays in the 16-bit range.
inline std::int16_t MixOfSum(std::int32_t sum, int channels)
{
    std::int32_t q;
    std::int32_t r;
    if (channels == 2) {  // the common case, without a division
        q = sum >> 1;     // floor
        r = sum & 1;
    } else {
        q = sum / channels;
        r = sum % channels;
        if (r < 0) {  // floor division, so that 0 <= r < channels
            q -= 1;
            r += channels;
        }
    }
    if (2 * r > channels || (2 * r == channels && (q & 1) != 0))
        q += 1;
    return static_cast<std::int16_t>(q);
}

// The value of channel (1-based) or of the mix in one interleaved frame.
inline std::int16_t ValueOf(const std::int16_t* frame, int channels, int channel)
{
    if (channel != MixChannel)
        return frame[channel - 1];
    if (channels == 1)
        return frame[0];
    std::int32_t sum = 0;
    for (int c = 0; c < channels; ++c)
        sum += frame[c];
    return MixOfSum(sum, channels);
}

// "F has 2 channels; there is no channel 3" unless channel is one of the file's or the mix.
void CheckChannel(const SoundFile& file, int channel);

// "F holds X frames; frames S..S+count-1 are needed"
std::string StretchError(const SoundFile& file, std::int64_t start, std::int64_t count);

}  // namespace audio::detail
