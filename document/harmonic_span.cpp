#include "document/harmonic_span.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace document {

namespace {

constexpr double ZoomStep = 0.8;  // of the harmonics shown, per step in
constexpr int OpeningMultiple = FirstSixteen.last;

}  // namespace

HarmonicSpan SpanBetween(int first, int last)
{
    if (first > last)
        std::swap(first, last);
    first = std::clamp(first, 1, analysis::HighestHarmonic);
    last = std::clamp(last, 1, analysis::HighestHarmonic);
    if (last - first + 1 < FewestShown) {
        // Widened about the middle, then moved back inside.
        first = std::clamp((first + last) / 2 - FewestShown / 2, 1, analysis::HighestHarmonic - FewestShown + 1);
        last = first + FewestShown - 1;
    }
    return {first, last};
}

// count' = round(count * 0.8^steps), low' = anchor - (anchor - low) * count' / count,
// where low = first - 1/2 is the left edge of the axis in harmonics.
HarmonicSpan ZoomSpan(const HarmonicSpan& span, double anchor, int steps)
{
    const int count = span.Count();
    // From three harmonics on, a step always changes the count by at least one.
    const int zoomed = std::clamp(static_cast<int>(std::lround(count * std::pow(ZoomStep, steps))), FewestShown,
                                  analysis::HighestHarmonic);
    const double low = span.first - 0.5;
    const double fraction = std::clamp((anchor - low) / count, 0.0, 1.0);
    const double newLow = anchor - fraction * zoomed;
    const int first =
        std::clamp(static_cast<int>(std::lround(newLow + 0.5)), 1, analysis::HighestHarmonic - zoomed + 1);
    return {first, first + zoomed - 1};
}

HarmonicSpan SpanHolding(const HarmonicSpan& span, int harmonic)
{
    if (span.Contains(harmonic))
        return span;
    const int count = span.Count();
    const int first = harmonic < span.first ? harmonic : harmonic - count + 1;
    const int clamped = std::clamp(first, 1, analysis::HighestHarmonic - count + 1);
    return {clamped, clamped + count - 1};
}

int EnergyReach(const analysis::SpectrumTables& tables, double share)
{
    // Power by harmonic, in whichever order the entries stand.
    double byHarmonic[analysis::HarmonicCount] = {};
    double total = 0.0;
    for (int entry = 1; entry <= analysis::HighestHarmonic; ++entry) {
        const float harmonic = tables.Harmonic[static_cast<std::size_t>(entry)];
        const double power = tables.Power[static_cast<std::size_t>(entry)];
        if (!(harmonic >= 1.0f && harmonic <= static_cast<float>(analysis::HighestHarmonic)) || !(power > 0.0))
            continue;
        byHarmonic[static_cast<int>(harmonic)] += power;
        total += power;
    }
    if (!(total > 0.0))
        return 0;
    double sum = 0.0;
    for (int harmonic = 1; harmonic <= analysis::HighestHarmonic; ++harmonic) {
        sum += byHarmonic[harmonic];
        if (sum >= share * total)
            return harmonic;
    }
    return analysis::HighestHarmonic;  // only rounding keeps the sum short of the share
}

HarmonicSpan OpeningSpan(const analysis::SpectrumTables& tables)
{
    const int reach = EnergyReach(tables);
    if (reach == 0)
        return AllHarmonics;
    const int last = std::max(OpeningMultiple, (reach + OpeningMultiple - 1) / OpeningMultiple * OpeningMultiple);
    return {1, std::min(last, analysis::HighestHarmonic)};
}

}  // namespace document
