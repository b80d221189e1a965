#include "analysis/resynthesis.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "analysis/angle_table.h"
#include "analysis/rebuild_term.h"

namespace analysis {
namespace {

using detail::ComputedTerm;
using detail::InTable;
using detail::MeanTerm;
using detail::Saturate16;
using detail::Term;

using Sums = std::array<std::int64_t, SampleCount>;

void AddFromTable(const AngleTable& angles, int harmonic, long double cosCoef, long double sinCoef, Sums& sums)
{
    const auto row = angles.Row(harmonic);
    for (int x = 0; x < SampleCount; ++x)
        sums[x] += Term(row[x].cos.Value(), row[x].sin.Value(), cosCoef, sinCoef);
}

// Two entries per walk over the positions: their terms overlap, and the
// sums are loaded and stored once for both.
void AddPairFromTable(const AngleTable& angles, const std::array<int, 2>& harmonic,
                      const std::array<long double, 2>& cosCoef, const std::array<long double, 2>& sinCoef, Sums& sums)
{
    const auto a = angles.Row(harmonic[0]);
    const auto b = angles.Row(harmonic[1]);
    for (int x = 0; x < SampleCount; ++x)
        sums[x] += static_cast<std::int64_t>(Term(a[x].cos.Value(), a[x].sin.Value(), cosCoef[0], sinCoef[0])) +
                   Term(b[x].cos.Value(), b[x].sin.Value(), cosCoef[1], sinCoef[1]);
}

void AddComputed(long double harmonic, long double cosCoef, long double sinCoef, Sums& sums)
{
    for (int j = 1; j <= SampleCount; ++j)
        sums[j - 1] += ComputedTerm(j, harmonic, cosCoef, sinCoef);
}

}  // namespace

// y_j = round(C[0] * 0.5) + sum_{k=1..n} round(S[k] sin(angle(j h_k)) + C[k] cos(angle(j h_k))),
// formed in 64 bits and saturated to 16 bits once per position.
void Resynthesize(const SpectrumTables& tables, int n, SampleBlock& approx)
{
    const AngleTable& angles = SharedAngleTable();
    const std::int64_t mean = MeanTerm(tables.CosCoef[0]);
    Sums sums{};

    const int last = std::min<int>(n, static_cast<int>(TableSize) - 1);
    bool waiting = false;  // an entry held back to pair with the next one
    std::array<int, 2> harmonic{};
    std::array<long double, 2> cosCoef{}, sinCoef{};
    for (int k = 1; k <= last; ++k) {
        const float h = tables.Harmonic[k];
        if (!InTable(h)) {
            AddComputed(h, tables.CosCoef[k], tables.SinCoef[k], sums);
            continue;
        }
        if (tables.CosCoef[k] == 0.0f && tables.SinCoef[k] == 0.0f)  // adds exactly 0 everywhere
            continue;
        const int slot = waiting ? 1 : 0;
        harmonic[slot] = static_cast<int>(h);
        cosCoef[slot] = tables.CosCoef[k];
        sinCoef[slot] = tables.SinCoef[k];
        if (waiting)
            AddPairFromTable(angles, harmonic, cosCoef, sinCoef, sums);
        waiting = !waiting;
    }
    if (waiting)
        AddFromTable(angles, harmonic[0], cosCoef[0], sinCoef[0], sums);
    for (int j = 1; j <= SampleCount; ++j)
        approx[j] = Saturate16(mean + sums[j - 1]);
}

}  // namespace analysis
