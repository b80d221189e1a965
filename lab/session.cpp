/*
 * Holds an open sound file and the decomposition of one stretch of it, with the start, channel and
 * N that go with it. Open and SetStretch read a block, decompose it and only then record where it
 * came from; Rebuild works from the stored decomposition without reading the file again.
 */
#include "lab/session.h"

#include <algorithm>
#include <utility>

namespace lab {

namespace {

bool ChannelExists(const audio::SoundInfo& info, int channel)
{
    return channel == audio::MixChannel || (channel >= 1 && channel <= info.channels);
}

std::int64_t ClampStart(const audio::SoundInfo& info, std::int64_t start)
{
    // A file shorter than a block would give a negative limit, and std::clamp needs an upper bound
    // not below the lower. With blocks of 640, 1000 frames allow starts 0..360 and 500 frames
    // allow only 0.
    const std::int64_t last = std::max<std::int64_t>(0, info.frames - analysis::SampleCount);
    return std::clamp<std::int64_t>(start, 0, last);
}

}  // namespace

Session::Session() : decomposition_(std::make_unique<analysis::Decomposition>()) {}

Session::~Session() = default;

void Session::Open(const std::filesystem::path& path)
{
    auto file = std::make_unique<audio::SoundFile>(path);
    constexpr std::int64_t firstStart = 0;
    constexpr int firstChannel = 1;
    const analysis::SampleBlock block = file->ReadBlock(firstStart, firstChannel);
    // Only now that the file has delivered is anything replaced.
    auto decomposition = std::make_unique<analysis::Decomposition>();
    analysis::Decompose(block, *decomposition);
    file_ = std::move(file);
    decomposition_ = std::move(decomposition);
    start_ = firstStart;
    channel_ = firstChannel;
}

const std::filesystem::path& Session::Path() const
{
    static const std::filesystem::path none;
    return file_ ? file_->Path() : none;
}

const audio::SoundInfo& Session::Info() const
{
    static const audio::SoundInfo none;
    return file_ ? file_->Info() : none;
}

std::int64_t Session::LastStart() const
{
    // The frame count lies past the last full block, so clamping it yields the limit itself.
    return IsOpen() ? ClampStart(Info(), Info().frames) : 0;
}

void Session::SetStretch(std::int64_t start, int channel)
{
    if (!IsOpen())
        return;
    if (!ChannelExists(Info(), channel))
        channel = channel_;
    start = ClampStart(Info(), start);
    // Read before anything is assigned: if this throws, the stretch held stays as it was.
    const analysis::SampleBlock block = file_->ReadBlock(start, channel);
    analysis::Decompose(block, *decomposition_);
    start_ = start;
    channel_ = channel;
}

void Session::SetN(int n)
{
    n_ = std::clamp(n, FirstN, LastN);
}

analysis::SampleBlock Session::Rebuild() const
{
    analysis::SampleBlock rebuilt;
    decomposition_->sweep.Rebuilt(order_, n_, rebuilt);
    return rebuilt;
}

double Session::StartSeconds() const
{
    return Rate() > 0 ? static_cast<double>(start_) / Rate() : 0.0;
}

}  // namespace lab
