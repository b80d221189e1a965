#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "analysis/decomposition.h"
#include "analysis/sample_block.h"
#include "analysis/shaping.h"
#include "analysis/sweep.h"
#include "analysis/wave.h"
#include "audio/sound_file.h"
#include "document/harmonic_span.h"
#include "document/stretch.h"

namespace document {

inline constexpr int FirstN = 1;
inline constexpr int LastN = analysis::HighestHarmonic;
inline constexpr int DefaultN = 12;
// A harmonic below this amplitude (in sample values) is the rounding of the
// 16-bit samples, not one the signal has: a square wave's even harmonics.
inline constexpr double NoticedAmplitude = 0.5;
// The rate of a wave or a drawing while no file gives one.
inline constexpr int DefaultSignalRate = 44100;

// A wave shown before any was asked for: one cycle, so that its harmonics are
// harmonics 1, 2, 3... of the 640 samples (a new wave's parameters start here).
inline constexpr analysis::WaveParameters DefaultWave{analysis::WaveShape::Square, 1.0};

// Where the 640 samples come from.
enum class SourceKind { File, Wave, Drawn };

// What the exploration shows: 640 decomposed samples (an immutable snapshot,
// replaced whole) from a stretch of the open file, a wave or a drawing, the
// switches and edits they are decomposed under, and the N and order the
// rebuild uses. Making the snapshots is the document's job.
class Session {
public:
    // Something is shown: a file's stretch, a wave or a drawing.
    bool IsOpen() const { return stretch_ != nullptr; }
    // The 640 samples shown, decomposed; null before anything is.
    const std::shared_ptr<const Stretch>& Snapshot() const { return stretch_; }
    void Show(std::shared_ptr<const Stretch> stretch) { stretch_ = std::move(stretch); }

    // The open file's latest stretch, shown or not (the source may be a wave); null before a file is open.
    bool HasFile() const { return fileStretch_ != nullptr; }
    const std::shared_ptr<const Stretch>& FileSnapshot() const { return fileStretch_; }
    void ShowFile(std::shared_ptr<const Stretch> stretch) { fileStretch_ = std::move(stretch); }

    SourceKind Kind() const { return kind_; }
    void SetKind(SourceKind kind) { kind_ = kind; }
    const analysis::WaveParameters& Wave() const { return wave_; }
    void SetWave(const analysis::WaveParameters& wave) { wave_ = wave; }
    // The switches and edits every snapshot is decomposed under.
    const analysis::Shaping& Shaping() const { return shaping_; }
    void SetShaping(const analysis::Shaping& shaping) { shaping_ = shaping; }

    // The open file's.
    const std::filesystem::path& Path() const;
    const audio::SoundInfo& Info() const;
    // The rate in use: the file's, or the one the wave or drawing was made at.
    int Rate() const { return IsOpen() ? stretch_->info.rate : 0; }
    // A new wave's or drawing's rate: the open file's, else DefaultSignalRate.
    int SignalRate() const { return HasFile() ? Info().rate : DefaultSignalRate; }

    // The file's stretch: its first frame (0..LastStart()) and channel (1-based, or audio::MixChannel).
    std::int64_t Start() const { return HasFile() ? fileStretch_->start : 0; }
    int Channel() const { return HasFile() ? fileStretch_->channel : 1; }
    std::int64_t LastStart() const { return LastStartOf(Info()); }

    // What a spectrum shows (see HarmonicSpan): a front end's zoom reads and sets it,
    // a preset narrows it to where a wave's harmonics are; every harmonic at first.
    const HarmonicSpan& HarmonicView() const { return harmonicView_; }
    // Brought into 1..320 as SpanBetween brings it.
    void SetHarmonicView(HarmonicSpan range);

    // N and the order only pick from the decomposition already made.
    int N() const { return n_; }
    analysis::Order Order() const { return order_; }
    void SetN(int n);  // clamped to FirstN..LastN
    void SetOrder(analysis::Order order) { order_ = order; }

    // Valid while open; the shared forms keep the whole stretch alive.
    const analysis::Decomposition& Decomposition() const { return stretch_->decomposition; }
    const analysis::SampleBlock& Source() const { return stretch_->decomposition.source; }
    const analysis::SpectrumTables& Tables() const { return stretch_->decomposition.Tables(order_); }
    std::shared_ptr<const analysis::SampleBlock> SharedSource() const;
    std::shared_ptr<const analysis::SpectrumTables> SharedTables() const;
    std::shared_ptr<const analysis::ErrorSweep> SharedSweep() const;
    const analysis::SweepPoint& Point() const { return stretch_->decomposition.sweep.Point(order_, n_); }
    // The rebuild from the mean term and entries 1..N of the current order.
    analysis::SampleBlock Rebuild() const;
    // The rebuild's RMS error as a share of the source's RMS (0.21 for 21 %);
    // empty when the source is silent (all 640 samples 0) or nothing is shown.
    std::optional<double> ErrorShare() const;
    // The RMS of the 640 samples shown, the mean included (analysis::BlockRms); 0 when nothing is.
    double SignalRms() const;

    // The N at which the next (previous) harmonic the samples have joins
    // (leaves) the rebuild: the nearest N above (below) N whose entry is used
    // under the switches and has an amplitude of at least NoticedAmplitude;
    // N = 1 is always a step down. Empty when there is none, or nothing is shown.
    std::optional<int> NextHarmonicN() const;
    std::optional<int> PreviousHarmonicN() const;

private:
    std::shared_ptr<const Stretch> stretch_;
    std::shared_ptr<const Stretch> fileStretch_;
    SourceKind kind_ = SourceKind::File;
    analysis::WaveParameters wave_ = DefaultWave;
    analysis::Shaping shaping_;
    HarmonicSpan harmonicView_ = AllHarmonics;
    int n_ = DefaultN;
    analysis::Order order_ = analysis::Order::ByHarmonic;
};

}  // namespace document
