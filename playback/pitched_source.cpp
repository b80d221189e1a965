/*
 * Guards one tone with one mutex, so that reading and changes of partials or pitch take turns; a
 * read ignores the frame asked for and fills the whole span.
 */
#include "playback/pitched_source.h"

namespace playback {

PitchedSource::PitchedSource(int rate, double fundamentalHz, const analysis::Partials& partials)
    : tone_(rate, fundamentalHz, partials)
{}

void PitchedSource::SetPartials(const analysis::Partials& partials)
{
    const std::lock_guard lock(mutex_);
    tone_.SetPartials(partials);
}

void PitchedSource::SetFundamental(double hz)
{
    const std::lock_guard lock(mutex_);
    tone_.SetFundamental(hz);
}

std::size_t PitchedSource::Read(std::int64_t, std::span<std::int16_t> out)
{
    const std::lock_guard lock(mutex_);
    tone_.Fill(out);
    return out.size();
}

}  // namespace playback
