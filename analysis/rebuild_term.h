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

// The 16-bit store of a sum, saturating; in the sum's own width, so that a
// 32-bit walk stays 32 bits wide and vectorizes.
template <typename Int>
inline std::int16_t Saturate16(Int v)
{
    return static_cast<std::int16_t>(
        std::clamp<Int>(v, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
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

// The terms of whole-harmonic table entries, two entries per walk over the
// positions: their rounding chains overlap, and a target touched once per
// position takes both. Add an entry with where its terms go; take(target, x, term)
// receives term x (position x + 1) of each, in the order added. Finish() walks
// an entry still held back alone.
template <typename Target, typename Take>
class PairedTermWalk {
public:
    PairedTermWalk(const AngleTable& angles, Take take) : angles_(angles), take_(take) {}

    void Add(int harmonic, long double cosCoef, long double sinCoef, Target target)
    {
        const Entry entry{harmonic, cosCoef, sinCoef, target};
        if (!waiting_) {
            held_ = entry;
            waiting_ = true;
            return;
        }
        const auto a = angles_.Row(held_.harmonic);
        const auto b = angles_.Row(entry.harmonic);
        for (int x = 0; x < SampleCount; ++x) {
            take_(held_.target, x, Term(a[x].cos.Value(), a[x].sin.Value(), held_.cosCoef, held_.sinCoef));
            take_(entry.target, x, Term(b[x].cos.Value(), b[x].sin.Value(), entry.cosCoef, entry.sinCoef));
        }
        waiting_ = false;
    }

    void Finish()
    {
        if (!waiting_)
            return;
        const auto a = angles_.Row(held_.harmonic);
        for (int x = 0; x < SampleCount; ++x)
            take_(held_.target, x, Term(a[x].cos.Value(), a[x].sin.Value(), held_.cosCoef, held_.sinCoef));
        waiting_ = false;
    }

private:
    struct Entry {
        int harmonic = 0;
        long double cosCoef = 0.0L;
        long double sinCoef = 0.0L;
        Target target{};
    };

    const AngleTable& angles_;
    Take take_;
    Entry held_{};
    bool waiting_ = false;
};

}  // namespace analysis::detail
