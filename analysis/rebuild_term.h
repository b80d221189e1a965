#pragma once

// Internal to the analysis library: the roundings that every rebuild shares, so
// that Resynthesize and the error sweep cannot drift apart by a single bit.

#include <algorithm>
#include <array>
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
    return SaturateToInt32(r);
}

// The 16-bit store of a sum, saturating; in the sum's own width, so that a
// 32-bit walk stays 32 bits wide and vectorizes.
template <typename Int>
inline std::int16_t Saturate16(Int v)
{
    return static_cast<std::int16_t>(
        std::clamp<Int>(v, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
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

// The terms of whole-harmonic table entries, each term round(sin * S + cos * C)
// with the products rounded to extended first (RoundedTerms), two entries per
// walk over the positions: a target touched once per position takes both. Add an entry with where its terms go;
// take(target, x, term) receives term x (position x + 1) of each, in the order added. Finish() walks an entry still
// held back alone.
template <typename Target, typename Take>
class PairedTermWalk {
public:
    PairedTermWalk(const AngleTable& angles, Take take) : angles_(angles), take_(take) {}

    void Add(int harmonic, float cosCoef, float sinCoef, Target target)
    {
        const Entry entry{harmonic, cosCoef, sinCoef, target};
        if (!waiting_) {
            held_ = entry;
            waiting_ = true;
            return;
        }
        TermsOf(held_, heldTerms_);
        TermsOf(entry, terms_);
        for (int x = 0; x < SampleCount; ++x) {
            take_(held_.target, x, heldTerms_[x]);
            take_(entry.target, x, terms_[x]);
        }
        waiting_ = false;
    }

    void Finish()
    {
        if (!waiting_)
            return;
        TermsOf(held_, heldTerms_);
        for (int x = 0; x < SampleCount; ++x)
            take_(held_.target, x, heldTerms_[x]);
        waiting_ = false;
    }

private:
    struct Entry {
        int harmonic = 0;
        float cosCoef = 0.0f;
        float sinCoef = 0.0f;
        Target target{};
    };

    void TermsOf(const Entry& e, std::array<std::int32_t, SampleCount>& out) const
    {
        const CosSin* row = angles_.Row(e.harmonic).data();
        RoundedTerms([row](int x) -> const CosSin& { return row[x]; }, SampleCount, e.cosCoef, e.sinCoef, out.data());
    }

    const AngleTable& angles_;
    Take take_;
    Entry held_{};
    bool waiting_ = false;
    std::array<std::int32_t, SampleCount> heldTerms_;
    std::array<std::int32_t, SampleCount> terms_;
};

}  // namespace analysis::detail
