#include "analysis/resynthesis.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace analysis {
namespace {

constexpr float Half = 0.5f;

// Nearest, ties to even; anything beyond 32 bits saturates there.
std::int32_t ToInt32(long double v)
{
    const long r = std::lrint(v);
    return static_cast<std::int32_t>(std::clamp<long>(r, std::numeric_limits<std::int32_t>::min(),
                                                      std::numeric_limits<std::int32_t>::max()));
}

std::int16_t Saturate16(std::int64_t v)
{
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(
        v, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

}  // namespace

// y_j = round(C[0]/2) + sum_{k=1..n} round(C[k] cos(h_k j pi/320) + S[k] sin(h_k j pi/320)).
void Resynthesize(const SpectrumTables& tables, int n, SampleBlock& approx)
{
    const std::int64_t mean = ToInt32(tables.CosCoef[0] * static_cast<long double>(Half));
    const int last = std::min<int>(n, static_cast<int>(TableSize) - 1);
    for (int j = 1; j <= SampleCount; ++j) {
        std::int64_t sum = mean;
        for (int k = 1; k <= last; ++k) {
            const long double angle = ((j * static_cast<long double>(tables.Harmonic[k])) * Factor) * Pi;
            const long double c = std::cos(angle) * tables.CosCoef[k];
            const long double s = std::sin(angle) * tables.SinCoef[k];
            sum += ToInt32(s + c);
        }
        approx[j] = Saturate16(sum);
    }
}

}  // namespace analysis
