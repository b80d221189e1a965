#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "analysis/partials.h"

namespace playback {

// A wave's or a drawing's period is heard at this fundamental unless asked
// otherwise: a pitch a class hears clearly, the A below middle C.
inline constexpr double WaveFundamentalHz = 220.0;

// A recording's period of 640 samples at its own rate.
double RecordingFundamental(int rate);

// The loop's fundamental when none is asked for: a recording's own
// (RecordingFundamental), WaveFundamentalHz for anything made (waves and
// drawings), or the recording's where that would not fit under the Nyquist
// frequency of rate.
double DefaultFundamental(bool recording, int rate);

// Why hz cannot be the fundamental at rate ("" when it can): it must be
// finite, above 0 and below rate / 2.
std::string FundamentalProblem(double hz, int rate);

// The rebuild's table synthesised as a periodic signal of fundamental f0 at
// the output's rate R, one sample at a time, with no toolkit:
//
//   y_n = sat16(round(M + sum_k [C_k cos(2 pi h_k phi_n) + S_k sin(2 pi h_k phi_n)]))
//   phi_n = frac((n + 1) f0 / R)   for the n-th sample delivered, n = 0, 1, ...
//
// with M the mean term and (h_k, C_k, S_k) the partials in use. Only terms with
// |h_k| f0 < R / 2 are kept: a harmonic at or above the Nyquist frequency would
// fold back to a frequency the table does not have. phi runs on across every
// period, so whole harmonics meet themselves at each seam with no jump; a
// harmonic that is not whole (only a hand-made table has one) starts at
// h phi where its table takes over and then keeps a phase of its own,
// advanced by h f0 / R a sample, continuous as well.
//
// At f0 = R / 640, phi_n = j / 640 with j = n mod 640 + 1: sample n is the
// exact rebuild's position j with the same coefficients, so the amplitude is the
// rebuild's. It differs from the rebuild by rounding (there each term is
// rounded by itself, here the sum once) and by harmonic 320, which sits on the
// Nyquist frequency and is left out.
//
// Whole harmonics take cos and sin of h theta (theta = 2 pi phi_n) as the
// powers of e^{i theta}, one complex product per harmonic: one cos and one sin
// per sample, whatever the table.
//
// A period begins with the first sample and with every sample where phi wraps
// (the phase accumulator below passes R); a new table or fundamental takes
// effect only there, so a switch, an edit, a new N or a new pitch is heard from
// the next period on. A new fundamental changes only the step of phi, which
// runs on from where it was: the sound bends, it does not jump.
// Not thread-safe: the owner serialises calls.
class PitchedTone {
public:
    // Throws std::invalid_argument when rate <= 0 or FundamentalProblem says so.
    PitchedTone(int rate, double fundamentalHz, const analysis::Partials& partials);

    int Rate() const { return rate_; }
    // The fundamental sounding now (a new one waits for its period).
    double Fundamental() const { return fundamental_; }

    // partials take over where the next period begins (at once before the
    // first sample); the latest call before a boundary wins.
    void SetPartials(const analysis::Partials& partials);

    // hz takes over where the next period begins, with the partials last
    // given re-cut at its Nyquist limit. Throws std::invalid_argument as the
    // constructor does.
    void SetFundamental(double hz);

    // The next out.size() samples.
    void Fill(std::span<std::int16_t> out);

    // Samples delivered so far.
    std::int64_t Delivered() const { return delivered_; }

private:
    // A harmonic that is not whole, with its own phase.
    struct Loose {
        double harmonic = 0.0;
        double step = 0.0;   // h f0 / R, cycles per sample
        double phase = 0.0;  // in cycles, 0 <= phase < 1
        double cosCoef = 0.0;
        double sinCoef = 0.0;
    };
    struct Table {
        double mean = 0.0;
        std::vector<double> cosCoef;  // by whole harmonic h >= 1, at index h - 1
        std::vector<double> sinCoef;
        std::vector<Loose> loose;
    };

    // The terms of partials that fundamental leaves under the Nyquist frequency.
    Table Prepare(const analysis::Partials& partials, double fundamental) const;
    std::int16_t Next();

    int rate_;
    double fundamental_;
    // f0 (n + 1) mod R, kept in (0, R]: sums of f0 and R stay exact for the
    // usual rates and pitches, so a period of R / f0 = 640 samples is 640 exactly.
    double accumulator_ = 0.0;
    std::int64_t delivered_ = 0;
    Table table_;
    // What the next period plays: the latest partials at the latest
    // fundamental, prepared where they were given.
    analysis::Partials partials_;
    double nextFundamental_;
    Table pending_;
    bool hasPending_ = false;
};

}  // namespace playback
