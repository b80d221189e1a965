#pragma once

#include <array>
#include <optional>

#include "analysis/decomposition.h"
#include "analysis/sample_block.h"
#include "analysis/spectrum_tables.h"
#include "analysis/sweep.h"

namespace analysis {

// What one stretch is made of, in a few numbers: one row of a track of a file.
struct StretchSummary {
    double rms = 0.0;               // sqrt(double(sum_j x_j^2) / 640), the mean included
    int loudestHarmonic = 1;        // of 1..320, the greatest Power, the lowest of equals
    double loudestAmplitude = 0.0;  // sqrt(double(its Power))
    // Per order (indexed as BothOrders): the fewest entries whose rebuild has
    // an RMS error of at most 10 % (1 %) of rms; empty when even 320 do not.
    std::array<std::optional<int>, 2> within10Percent;
    std::array<std::optional<int>, 2> within1Percent;

    friend bool operator==(const StretchSummary&, const StretchSummary&) = default;
};

inline constexpr double TenPercent = 0.1;
inline constexpr double OnePercent = 0.01;

// sqrt(double(sum_j x_j^2) / 640), the sum exact in 64 bits.
double BlockRms(const SampleBlock& block);

// The harmonic 1..320 of greatest Power in tables taken by harmonic, the lowest of equals.
int LoudestHarmonic(const SpectrumTables& byHarmonic);

// min { N in 1..320 : sweep.Point(order, N).rms <= limit }, empty when there is none.
std::optional<int> FewestEntriesWithin(const ErrorSweep& sweep, Order order, double limit);

// The summary of decomposition's source, from its tables and sweep.
StretchSummary Summarize(const Decomposition& decomposition);

// The amplitude sqrt(double(Power[h])) of each harmonic h = 1..320, at out[h - 1].
void HarmonicAmplitudes(const SpectrumTables& byHarmonic, std::array<double, HighestHarmonic>& out);

}  // namespace analysis
