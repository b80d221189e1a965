#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "analysis/decomposition.h"
#include "analysis/sample_block.h"
#include "analysis/sweep.h"
#include "audio/sound_file.h"

namespace lab {

inline constexpr int FirstN = 1;
inline constexpr int LastN = analysis::HighestHarmonic;
inline constexpr int DefaultN = 12;

// What the lab is looking at: one open file, the stretch of 640 frames of one
// channel (or the mix) taken from it, that stretch decomposed, and the N and
// order the rebuild uses. Toolkit-free, so the window stays a thin layer on it.
// Every setter either succeeds completely or throws and leaves the state as it was.
class Session {
public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Opens path and decomposes its first stretch of channel 1. Throws
    // audio::SoundError (naming the file) and then keeps the file shown before.
    void Open(const std::filesystem::path& path);
    bool IsOpen() const { return file_ != nullptr; }

    const std::filesystem::path& Path() const;
    const audio::SoundInfo& Info() const;
    int Rate() const { return IsOpen() ? Info().rate : 0; }
    int Channels() const { return IsOpen() ? Info().channels : 0; }

    // The stretch: its first frame (0..LastStart()) and channel (1-based, or
    // audio::MixChannel). Moving it reads 640 frames and decomposes them again;
    // a start past the end is clamped to the last whole stretch.
    std::int64_t Start() const { return start_; }
    int Channel() const { return channel_; }
    std::int64_t LastStart() const;
    void SetStretch(std::int64_t start, int channel);
    void SetStart(std::int64_t start) { SetStretch(start, channel_); }
    void SetChannel(int channel) { SetStretch(start_, channel); }

    // N and the order only pick from the decomposition already made.
    int N() const { return n_; }
    analysis::Order Order() const { return order_; }
    void SetN(int n);  // clamped to FirstN..LastN
    void SetOrder(analysis::Order order) { order_ = order; }

    const analysis::Decomposition& Decomposition() const { return *decomposition_; }
    const analysis::SampleBlock& Source() const { return decomposition_->source; }
    const analysis::SpectrumTables& Tables() const { return decomposition_->Tables(order_); }
    const analysis::SweepPoint& Point() const { return decomposition_->sweep.Point(order_, n_); }
    // The rebuild from the mean term and entries 1..N of the current order.
    analysis::SampleBlock Rebuild() const;

    // The stretch's start in seconds.
    double StartSeconds() const;

private:
    std::unique_ptr<audio::SoundFile> file_;
    std::unique_ptr<analysis::Decomposition> decomposition_;
    std::int64_t start_ = 0;
    int channel_ = 1;
    int n_ = DefaultN;
    analysis::Order order_ = analysis::Order::ByHarmonic;
};

}  // namespace lab
