/*
 * Builds the snapshots a session shows: from a file, from samples in memory, or from an earlier
 * snapshot under new shaping. Each is a fresh Stretch, so one already handed out is not altered.
 */
#include "document/stretch.h"

#include <algorithm>

namespace document {

std::int64_t LastStartOf(const audio::SoundInfo& info)
{
    // A file of 1000 frames can start at 360 at most; one of 500 would give -140, so it starts at
    // 0.
    return std::max<std::int64_t>(0, info.frames - analysis::SampleCount);
}

std::shared_ptr<Stretch> ReadStretch(audio::SoundFile& file, std::int64_t start, int channel,
                                     const analysis::Shaping& shaping)
{
    auto stretch = std::make_shared<Stretch>();
    stretch->path = file.Path();
    stretch->info = file.Info();
    stretch->start = std::clamp<std::int64_t>(start, 0, LastStartOf(file.Info()));
    stretch->channel = channel;
    analysis::Decompose(file.ReadBlock(stretch->start, channel), shaping, stretch->decomposition);
    return stretch;
}

std::shared_ptr<Stretch> SignalStretch(const analysis::SampleBlock& samples, int rate, const analysis::Shaping& shaping)
{
    auto stretch = std::make_shared<Stretch>();
    stretch->info.frames = analysis::SampleCount;
    stretch->info.channels = 1;
    stretch->info.rate = rate;
    analysis::Decompose(samples, shaping, stretch->decomposition);
    return stretch;
}

std::shared_ptr<Stretch> Reshaped(const Stretch& stretch, const analysis::Shaping& shaping)
{
    auto reshaped = std::make_shared<Stretch>();
    reshaped->path = stretch.path;
    reshaped->info = stretch.info;
    reshaped->start = stretch.start;
    reshaped->channel = stretch.channel;
    // Reshape is given only the shaping and this decomposition, so the samples and their analysis
    // are copied in before it runs.
    reshaped->decomposition.source = stretch.decomposition.source;
    reshaped->decomposition.analysed = stretch.decomposition.analysed;
    analysis::Reshape(shaping, reshaped->decomposition);
    return reshaped;
}

}  // namespace document
