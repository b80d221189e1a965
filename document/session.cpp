#include "document/session.h"

#include <algorithm>

namespace document {

const std::filesystem::path& Session::Path() const
{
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

}  // namespace document
