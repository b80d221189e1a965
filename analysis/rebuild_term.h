#pragma once

// Internal to the analysis library: the roundings that every rebuild shares, so
// that Resynthesize and the error sweep cannot drift apart by a single bit.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "analysis/angle_table.h"
#include "analysis/constants.h"
#include "analysis/extended.h"

namespace analysis::detail {

inline constexpr float Half = 0.5f;

// Nearest, ties to even. Saturating, like the 16-bit store of the sum: a
// hand-filled table can hold terms past 32 bits, and wrapping them would turn
// a huge value into an arbitrary one (NaN and terms past 64 bits come as the
// x87's "integer indefinite", INT64_MIN, and so saturate low).
inline std::int32_t ToInt32(std::int64_t r)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(r, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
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
inline std::int32_t Term(Extended cosine, Extended sine, Extended cosCoef, Extended sinCoef)
{
    return ToInt32(RoundedTerm(cosine, sine, cosCoef, sinCoef));
}

// The mean term: round(C[0] * 0.5).
inline std::int32_t MeanTerm(float cosCoef0)
{
    return ToInt32(RoundToInt64(Extended(cosCoef0) * Extended(Half)));
}

// Only whole harmonics 0..320 have angles; a rebuild refuses any other.
inline bool InTable(float harmonic)
{
    return harmonic >= 0.0f && harmonic <= static_cast<float>(HighestHarmonic) && harmonic == std::trunc(harmonic);
}

inline void CheckHarmonic(float harmonic, int entry)
{
    if (!InTable(harmonic))
        throw std::invalid_argument("entry " + std::to_string(entry) + " has harmonic " + std::to_string(harmonic) +
                                    ", not a whole number 0..320");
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

    void Add(int harmonic, float cosCoef, float sinCoef, Target target)
    {
        const Entry entry{harmonic, Extended(cosCoef), Extended(sinCoef), target};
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
        Extended cosCoef;
        Extended sinCoef;
        Target target{};
    };

    const AngleTable& angles_;
    Take take_;
    Entry held_{};
    bool waiting_ = false;
};

}  // namespace analysis::detail
