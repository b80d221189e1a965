/*
 * Condenses one decomposed stretch into a few figures. Summarize measures the RMS of the source
 * samples first, because the error limits for both orders are fractions of it, and finds the
 * loudest harmonic before taking its amplitude. The functions only read their inputs and share no
 * state.
 */
#include "analysis/stretch_summary.h"

#include <cmath>
#include <cstdint>

namespace analysis {

namespace {

// Must agree with the positions in BothOrders, by which the summary's arrays are indexed.
int OrderIndex(Order order)
{
    return order == Order::ByAmplitude ? 1 : 0;
}

}  // namespace

// rms = sqrt(double(sum_{j=1..640} x_j^2) / 640)
double BlockRms(const SampleBlock& block)
{
    // 640 squares of at most 2^30 each stay below 2^40.
    std::int64_t squares = 0;
    for (const std::int16_t x : block)
        squares += std::int64_t{x} * x;
    return std::sqrt(static_cast<double>(squares) / SampleCount);
}

// argmax_{h=1..320} Power[h], the first of equals.
int LoudestHarmonic(const SpectrumTables& byHarmonic)
{
    // Starting at 1 keeps the mean term out; when all powers are zero, 1 is the answer.
    int loudest = 1;
    for (int h = 2; h <= HighestHarmonic; ++h) {
        if (byHarmonic.Power[static_cast<std::size_t>(h)] > byHarmonic.Power[static_cast<std::size_t>(loudest)])
            loudest = h;
    }
    return loudest;
}

std::optional<int> FewestEntriesWithin(const ErrorSweep& sweep, Order order, double limit)
{
    for (int n = 1; n <= HighestHarmonic; ++n) {
        // For a silent stretch the limit is 0, so only an exact rebuild passes.
        if (sweep.Point(order, n).rms <= limit)
            return n;
    }
    return std::nullopt;
}

StretchSummary Summarize(const Decomposition& decomposition)
{
    StretchSummary summary;
    summary.rms = BlockRms(decomposition.source);
    summary.loudestHarmonic = LoudestHarmonic(decomposition.byHarmonic);
    summary.loudestAmplitude =
        std::sqrt(double(decomposition.byHarmonic.Power[static_cast<std::size_t>(summary.loudestHarmonic)]));
    for (const Order order : BothOrders) {
        const int i = OrderIndex(order);
        summary.within10Percent[i] = FewestEntriesWithin(decomposition.sweep, order, TenPercent * summary.rms);
        summary.within1Percent[i] = FewestEntriesWithin(decomposition.sweep, order, OnePercent * summary.rms);
    }
    return summary;
}

void HarmonicAmplitudes(const SpectrumTables& byHarmonic, std::array<double, HighestHarmonic>& out)
{
    for (int h = 1; h <= HighestHarmonic; ++h)
        out[static_cast<std::size_t>(h - 1)] = std::sqrt(double(byHarmonic.Power[static_cast<std::size_t>(h)]));
}

}  // namespace analysis
