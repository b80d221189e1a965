#include "audio/frames.h"

#include <cstdint>
#include <string>

// The texts every reader of frames shares, apart from libsndfile, so that a
// reader of frames held elsewhere (the web page's) says the same.
namespace audio {

namespace detail {

void CheckChannel(const SoundFile& file, int channel)
{
    const int channels = file.Info().channels;
    if (channel != MixChannel && (channel < 1 || channel > channels))
        throw SoundError(file.Path().string() + " has " + std::to_string(channels) +
                         (channels == 1 ? " channel" : " channels") + "; there is no channel " +
                         std::to_string(channel));
}

std::string StretchError(const SoundFile& file, std::int64_t start, std::int64_t count)
{
    // The last frame in unsigned arithmetic, so that no start can overflow it.
    const std::string last = start >= 0 ? std::to_string(static_cast<std::uint64_t>(start) + (count - 1)) :
                                          std::to_string(start + (count - 1));
    const std::int64_t frames = file.Info().frames;
    return file.Path().string() + " holds " + std::to_string(frames) + (frames == 1 ? " frame" : " frames") +
           "; frames " + std::to_string(start) + ".." + last + " are needed";
}

}  // namespace detail

}  // namespace audio
