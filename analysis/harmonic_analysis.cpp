#include "analysis/harmonic_analysis.h"

#include <array>

#include "analysis/angle_table.h"
#include "analysis/extended.h"

namespace analysis {
namespace {

using Weights = std::array<ExtendedCell, SampleCount>;

// Harmonics first..first+Rows/2-1 side by side, the cosine and the sine
// accumulator of each: every accumulator still takes its terms in ascending j,
// but the independent rounding chains overlap.
template <int Rows>
void AccumulateHarmonics(const AngleTable& angles, int first, const Weights& weight, SpectrumTables& tables)
{
    static_assert(Rows % 2 == 0);
    std::array<const CosSin*, Rows / 2> row;
    for (int r = 0; r < Rows / 2; ++r)
        row[r] = angles.Row(first + r).data();
    // Each step: the product rounded to extended, the sum to extended and then
    // to the 32-bit cell.
    const auto cellOf = [&row](int r, int x) -> const ExtendedCell& {
        return r % 2 == 0 ? row[r / 2][x].cos : row[r / 2][x].sin;
    };
    std::array<float, Rows> sums;
    AccumulateRows<Rows>(weight.data(), SampleCount, cellOf, sums.data());
    for (int r = 0; r < Rows / 2; ++r) {
        tables.CosCoef[first + r] = sums[2 * r];
        tables.SinCoef[first + r] = sums[2 * r + 1];
    }
}

constexpr int HarmonicsAtOnce = AccumulatorRows / 2;

}  // namespace

// C[i] = sum_{j=1..640} cos(angle(ij)) * (x_j * Factor),  S[i] likewise with sin,
// each term added in ascending j to a 32-bit accumulator rounded at every step;
// P[i] = C[i]^2 + S[i]^2.
void AnalyzeHarmonics(const SampleBlock& source, SpectrumTables& tables)
{
    const AngleTable& angles = SharedAngleTable();

    const Extended factor = Extended::FromBits(FactorBits);
    Weights weight;
    for (int j = 1; j <= SampleCount; ++j)
        weight[j - 1] = ExtendedCell(Extended(static_cast<int>(source[j])) * factor);

    int first = 0;
    for (; first + HarmonicsAtOnce <= HarmonicCount; first += HarmonicsAtOnce)
        AccumulateHarmonics<2 * HarmonicsAtOnce>(angles, first, weight, tables);
    for (; first < HarmonicCount; ++first)
        AccumulateHarmonics<2>(angles, first, weight, tables);
    // The alternation is summed twice over; halving (exact) makes its
    // coefficient the amplitude like every other harmonic's.
    tables.CosCoef[HighestHarmonic] *= 0.5f;
    tables.SinCoef[HighestHarmonic] *= 0.5f;

    for (int i = 0; i < HarmonicCount; ++i) {
        tables.Power[i] = PowerOf(tables.CosCoef[i], tables.SinCoef[i]);
        tables.Harmonic[i] = static_cast<float>(i);
    }
}

}  // namespace analysis
