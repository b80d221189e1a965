#include "analysis/harmonic_analysis.h"

#include <array>

#include "analysis/angle_table.h"
#include "analysis/extended.h"

namespace analysis {
namespace {

using Weights = std::array<Extended, SampleCount>;

// Harmonics first..first+Rows-1 side by side: each accumulator still takes its
// terms in ascending j, but the rows' independent rounding chains overlap.
template <int Rows>
void AccumulateRows(const AngleTable& angles, int first, const Weights& weight, SpectrumTables& tables)
{
    std::array<const CosSin*, Rows> row;
    std::array<float, Rows> c{};
    std::array<float, Rows> s{};
    for (int r = 0; r < Rows; ++r)
        row[r] = angles.Row(first + r).data();
    for (int x = 0; x < SampleCount; ++x) {
        const Extended w = weight[x];
        // Each step: the product rounded to extended, the sum to extended and
        // then to the 32-bit cell.
        for (int r = 0; r < Rows; ++r) {
            c[r] = AccumulateStep(c[r], row[r][x].cos.Value(), w);
            s[r] = AccumulateStep(s[r], row[r][x].sin.Value(), w);
        }
    }
    for (int r = 0; r < Rows; ++r) {
        tables.CosCoef[first + r] = c[r];
        tables.SinCoef[first + r] = s[r];
    }
}

constexpr int RowsAtOnce = 4;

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
        weight[j - 1] = Extended(static_cast<int>(source[j])) * factor;

    int first = 0;
    for (; first + RowsAtOnce <= HarmonicCount; first += RowsAtOnce)
        AccumulateRows<RowsAtOnce>(angles, first, weight, tables);
    for (; first < HarmonicCount; ++first)
        AccumulateRows<1>(angles, first, weight, tables);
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
