#include "analysis/resynthesis.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "analysis/angle_table.h"
#include "analysis/rebuild_term.h"

namespace analysis {
namespace {

using detail::CheckHarmonic;
using detail::MeanTerm;
using detail::Saturate16;

using Sums = std::array<std::int64_t, SampleCount>;

}  // namespace

// y_j = round(C[0] * 0.5) + sum_{k=1..n} round(S[k] sin(angle(j h_k)) + C[k] cos(angle(j h_k))),
// formed in 64 bits and saturated to 16 bits once per position.
void Resynthesize(const SpectrumTables& tables, int n, SampleBlock& approx)
{
    const AngleTable& angles = SharedAngleTable();
    const std::int64_t mean = MeanTerm(tables.CosCoef[0]);
    Sums sums{};

    const int last = std::min<int>(n, static_cast<int>(TableSize) - 1);
    const auto add = [&sums](int, int x, std::int32_t term) { sums[x] += term; };
    detail::PairedTermWalk<int, decltype(add)> walk(angles, add);  // one set of sums: no target to tell apart
    for (int k = 1; k <= last; ++k) {
        const float h = tables.Harmonic[k];
        CheckHarmonic(h, k);
        if (tables.CosCoef[k] == 0.0f && tables.SinCoef[k] == 0.0f)  // adds exactly 0 everywhere
            continue;
        walk.Add(static_cast<int>(h), tables.CosCoef[k], tables.SinCoef[k], 0);
    }
    walk.Finish();
    for (int j = 1; j <= SampleCount; ++j)
        approx[j] = Saturate16(mean + sums[j - 1]);
}

}  // namespace analysis
