#include "analysis/resynthesis.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "analysis/angle_table.h"

namespace analysis {
namespace {

constexpr float Half = 0.5f;

// Nearest, ties to even; anything beyond 32 bits saturates there.
inline std::int32_t ToInt32(long double v)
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

// One term: round(sin * S + cos * C), the products rounded to extended first.
inline std::int32_t Term(long double cosine, long double sine, long double cosCoef, long double sinCoef)
{
    const long double c = cosine * cosCoef;
    const long double s = sine * sinCoef;
    return ToInt32(s + c);
}

// Whole harmonics 0..320 have their angles in the table; anything else a
// hand-filled table may hold is computed on the spot.
bool InTable(float harmonic)
{
    return harmonic >= 0.0f && harmonic <= static_cast<float>(HighestHarmonic) &&
           harmonic == std::trunc(harmonic);
}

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
                      const std::array<long double, 2>& cosCoef, const std::array<long double, 2>& sinCoef,
                      Sums& sums)
{
    const auto a = angles.Row(harmonic[0]);
    const auto b = angles.Row(harmonic[1]);
    for (int x = 0; x < SampleCount; ++x)
        sums[x] += static_cast<std::int64_t>(Term(a[x].cos.Value(), a[x].sin.Value(), cosCoef[0], sinCoef[0])) +
                   Term(b[x].cos.Value(), b[x].sin.Value(), cosCoef[1], sinCoef[1]);
}

void AddComputed(long double harmonic, long double cosCoef, long double sinCoef, Sums& sums)
{
    for (int j = 1; j <= SampleCount; ++j) {
        const long double angle = AngleOf(j * harmonic);
        sums[j - 1] += Term(cosl(angle), sinl(angle), cosCoef, sinCoef);
    }
}

}  // namespace

// y_j = round(C[0] * 0.5) + sum_{k=1..n} round(S[k] sin(angle(j h_k)) + C[k] cos(angle(j h_k))),
// formed in 64 bits and saturated to 16 bits once per position.
void Resynthesize(const SpectrumTables& tables, int n, SampleBlock& approx)
{
    const AngleTable& angles = SharedAngleTable();
    const std::int64_t mean = ToInt32(tables.CosCoef[0] * static_cast<long double>(Half));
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
