#pragma once

#include "analysis/constants.h"
#include "analysis/spectrum_tables.h"

namespace document {

// The harmonics an axis shows, first..last of 1..320: what the spectrum's and
// the spectrogram's zoom keeps, in every front end alike.
struct HarmonicSpan {
    int first = 1;
    int last = analysis::HighestHarmonic;

    int Count() const { return last - first + 1; }
    bool Contains(int harmonic) const { return harmonic >= first && harmonic <= last; }
    friend bool operator==(const HarmonicSpan&, const HarmonicSpan&) = default;
};

inline constexpr HarmonicSpan AllHarmonics{1, analysis::HighestHarmonic};
// What a class looks at first: the fundamental and the overtones that carry a tone.
inline constexpr HarmonicSpan FirstSixteen{1, 16};
// No zoom goes closer: a bar or a row keeps a neighbour on either side.
inline constexpr int FewestShown = 3;
// The share of the power a wave opens showing.
inline constexpr double OpeningShare = 0.95;

// first..last brought into 1..320 with at least FewestShown harmonics, the
// bounds swapped when given the wrong way round.
HarmonicSpan SpanBetween(int first, int last);

// Zoomed in by steps > 0 or out by steps < 0, each step showing 4/5 (or 5/4)
// as many harmonics, with the harmonic position anchor (harmonic h covers
// h - 1/2 .. h + 1/2) staying where it is on the axis as far as the ends allow.
HarmonicSpan ZoomSpan(const HarmonicSpan& span, double anchor, int steps);

// The span of as many harmonics moved just enough to hold harmonic.
HarmonicSpan SpanHolding(const HarmonicSpan& span, int harmonic);

// The smallest H for which harmonics 1..H hold at least share of the power of
// harmonics 1..320 (the mean term left out), whatever order tables are in;
// 0 when they hold no power at all.
int EnergyReach(const analysis::SpectrumTables& tables, double share = OpeningShare);

// Where a wave's spectrum opens: harmonics 1..16, or 1 to the first multiple
// of 16 at or past the wave's EnergyReach; every harmonic for silence.
HarmonicSpan OpeningSpan(const analysis::SpectrumTables& tables);

}  // namespace document
