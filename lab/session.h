#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "analysis/decomposition.h"
#include "analysis/sample_block.h"
#include "analysis/sweep.h"
#include "audio/sound_file.h"
#include "lab/stretch.h"

namespace lab {

inline constexpr int FirstN = 1;
inline constexpr int LastN = analysis::HighestHarmonic;
inline constexpr int DefaultN = 12;

// What the lab is showing: one decomposed stretch of the open file (an
// immutable snapshot, replaced whole), and the N and order the rebuild uses.
// Toolkit-free; reading stretches is the session controller's job.
class Session {
public:
    bool IsOpen() const { return stretch_ != nullptr; }
    // The stretch shown; null before a file is open.
    const std::shared_ptr<const Stretch>& Snapshot() const { return stretch_; }
    void Show(std::shared_ptr<const Stretch> stretch) { stretch_ = std::move(stretch); }

    const std::filesystem::path& Path() const;
    const audio::SoundInfo& Info() const;
    int Rate() const { return Info().rate; }

    // The stretch: its first frame (0..LastStart()) and channel (1-based, or audio::MixChannel).
    std::int64_t Start() const { return IsOpen() ? stretch_->start : 0; }
    int Channel() const { return IsOpen() ? stretch_->channel : 1; }
    std::int64_t LastStart() const { return LastStartOf(Info()); }

    // N and the order only pick from the decomposition already made.
    int N() const { return n_; }
    analysis::Order Order() const { return order_; }
    void SetN(int n);  // clamped to FirstN..LastN
    void SetOrder(analysis::Order order) { order_ = order; }

    // Valid while open; the shared forms keep the whole stretch alive.
    const analysis::Decomposition& Decomposition() const { return stretch_->decomposition; }
    const analysis::SampleBlock& Source() const { return stretch_->decomposition.source; }
    const analysis::SpectrumTables& Tables() const { return stretch_->decomposition.Tables(order_); }
    std::shared_ptr<const analysis::SpectrumTables> SharedTables() const;
    std::shared_ptr<const analysis::ErrorSweep> SharedSweep() const;
    const analysis::SweepPoint& Point() const { return stretch_->decomposition.sweep.Point(order_, n_); }
    // The rebuild from the mean term and entries 1..N of the current order.
    analysis::SampleBlock Rebuild() const;

private:
    std::shared_ptr<const Stretch> stretch_;
    int n_ = DefaultN;
    analysis::Order order_ = analysis::Order::ByHarmonic;
};

}  // namespace lab
