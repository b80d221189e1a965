#pragma once

// Internal to the analysis library: the roundings that every rebuild shares, so
// that Resynthesize and the error sweep cannot drift apart by a single bit.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "analysis/angle_table.h"
#include "analysis/constants.h"

namespace analysis::detail {

inline constexpr float Half = 0.5f;

// Nearest, ties to even. Saturating, like the 16-bit store of the sum: a
// hand-filled table can hold terms past 32 bits, and wrapping them would turn
// a huge value into an arbitrary one.
inline std::int32_t ToInt32(long double v)
{
    const long r = std::lrint(v);
    return static_cast<std::int32_t>(
        std::clamp<long>(r, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

inline std::int16_t Saturate16(std::int64_t v)
{
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int16_t>::min(),
                                                              std::numeric_limits<std::int16_t>::max()));
}

// One term: round(sin * S + cos * C), the products rounded to extended first.
inline std::int32_t Term(long double cosine, long double sine, long double cosCoef, long double sinCoef)
{
    const long double c = cosine * cosCoef;
    const long double s = sine * sinCoef;
    return ToInt32(s + c);
}

// The mean term: round(C[0] * 0.5).
inline std::int32_t MeanTerm(float cosCoef0)
{
    return ToInt32(cosCoef0 * static_cast<long double>(Half));
}

// Whole harmonics 0..320 have their angles in the table; anything else a
// hand-filled table may hold is computed on the spot.
inline bool InTable(float harmonic)
{
    return harmonic >= 0.0f && harmonic <= static_cast<float>(HighestHarmonic) && harmonic == std::trunc(harmonic);
}

// The term of a harmonic outside the table at position j, from cosl and sinl
// of its own extended angle.
inline std::int32_t ComputedTerm(int j, long double harmonic, long double cosCoef, long double sinCoef)
{
    const long double angle = AngleOf(j * harmonic);
    return Term(cosl(angle), sinl(angle), cosCoef, sinCoef);
}

}  // namespace analysis::detail
