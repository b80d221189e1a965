/*
 * Answers questions about the stretch shown and keeps N and the harmonic view in range. The shared
 * forms point inside the stretch but own all of it, so a caller's pointer stays good after the
 * next Show. Stepping by harmonic scans the entries of the current order for one that is used and
 * loud enough. Rebuild reads the stretch unchecked, so something must be shown first.
 */
#include "document/session.h"

#include <algorithm>
#include <cmath>

#include "analysis/partials.h"
#include "analysis/stretch_summary.h"

namespace document {

const std::filesystem::path& Session::Path() const
{
    // Static because a reference is returned: a local would be gone by the time the caller reads
    // it.
    static const std::filesystem::path none;
    return HasFile() ? fileStretch_->path : none;
}

const audio::SoundInfo& Session::Info() const
{
    static const audio::SoundInfo none;
    return HasFile() ? fileStretch_->info : none;
}

void Session::SetN(int n)
{
    n_ = std::clamp(n, FirstN, LastN);
}

void Session::SetHarmonicView(HarmonicSpan range)
{
    harmonicView_ = SpanBetween(range.first, range.last);
}

std::shared_ptr<const analysis::SampleBlock> Session::SharedSource() const
{
    return IsOpen() ? std::shared_ptr<const analysis::SampleBlock>(stretch_, &Source()) : nullptr;
}

std::shared_ptr<const analysis::SpectrumTables> Session::SharedTables() const
{
    return IsOpen() ? std::shared_ptr<const analysis::SpectrumTables>(stretch_, &Tables()) : nullptr;
}

std::shared_ptr<const analysis::ErrorSweep> Session::SharedSweep() const
{
    return IsOpen() ? std::shared_ptr<const analysis::ErrorSweep>(stretch_, &stretch_->decomposition.sweep) : nullptr;
}

analysis::SampleBlock Session::Rebuild() const
{
    analysis::SampleBlock rebuilt;
    stretch_->decomposition.sweep.Rebuilt(order_, n_, rebuilt);
    return rebuilt;
}

double Session::SignalRms() const
{
    return IsOpen() ? analysis::BlockRms(Source()) : 0.0;
}

std::optional<double> Session::ErrorShare() const
{
    if (!IsOpen())
        return std::nullopt;
    const double signal = SignalRms();
    if (signal == 0.0)
        return std::nullopt;
    return Point().rms / signal;
}

namespace {

// Entry n of tables joins the rebuild as N reaches n, and is a harmonic the samples have.
bool HarmonicJoinsAt(const analysis::SpectrumTables& tables, const analysis::Switches& switches, int n)
{
    const auto at = static_cast<std::size_t>(n);
    // The root of the power is taken as the amplitude: a power of 0.25 just reaches the bound of
    // 0.5, 0.2 does not.
    return analysis::EntryInRebuild(tables, n, switches, n) &&
           std::sqrt(static_cast<double>(tables.Power[at])) >= NoticedAmplitude;
}

}  // namespace

std::optional<int> Session::NextHarmonicN() const
{
    if (!IsOpen())
        return std::nullopt;
    for (int n = n_ + 1; n <= LastN; ++n) {
        if (HarmonicJoinsAt(Tables(), shaping_.switches, n))
            return n;
    }
    return std::nullopt;
}

std::optional<int> Session::PreviousHarmonicN() const
{
    if (!IsOpen() || n_ <= FirstN)
        return std::nullopt;
    // Stops short of FirstN, which is returned whether or not its entry counts. From N = 5 with
    // entries 1, 3 and 5 in use the answer is 3, so entry 5 leaves.
    for (int n = n_ - 1; n > FirstN; --n) {
        if (HarmonicJoinsAt(Tables(), shaping_.switches, n))
            return n;
    }
    return FirstN;
}

}  // namespace document
