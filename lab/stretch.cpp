/*
 * Reads one block of a file and decomposes it into a shared, read-only result.
 */
#include "lab/stretch.h"

#include <algorithm>

namespace lab {

std::int64_t LastStartOf(const audio::SoundInfo& info)
{
    // With 640 samples, 1000 frames give 360; a file of 500 gives 0, which keeps the clamp's
    // bounds in order.
    return std::max<std::int64_t>(0, info.frames - analysis::SampleCount);
}

std::shared_ptr<const Stretch> ReadStretch(audio::SoundFile& file, std::int64_t start, int channel)
{
    auto stretch = std::make_shared<Stretch>();
    stretch->path = file.Path();
    stretch->info = file.Info();
    stretch->start = std::clamp<std::int64_t>(start, 0, LastStartOf(file.Info()));
    stretch->channel = channel;
    analysis::Decompose(file.ReadBlock(stretch->start, channel), stretch->decomposition);
    return stretch;
}

}  // namespace lab
