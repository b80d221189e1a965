#pragma once

// The one seam for extended arithmetic: every defined result is computed in
// the x87's 80-bit format under its default control word (64-bit significand,
// round to nearest even). Where the target's long double is that format on an
// x87, Extended is a thin wrapper over the hardware; elsewhere it is
// SoftExtended, which gives the same bits in integers. The choice comes from
// the target's predefined macros alone, so any compiler invocation gets it
// right; HARMONICS_EXTENDED_SOFT forces the software type (for testing it
// against the hardware). No other file knows which one is in use.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "analysis/extended_bits.h"
#include "analysis/soft_extended.h"

#if !defined(HARMONICS_EXTENDED_SOFT) && (defined(__x86_64__) || defined(__i386__)) && __LDBL_MANT_DIG__ == 64
#define HARMONICS_EXTENDED_X87 1
#endif

namespace analysis {

#if defined(HARMONICS_EXTENDED_X87)

// An extended value in an x87 register.
class X87Extended {
public:
    X87Extended() = default;
    explicit X87Extended(int v) : v_(v) {}
    explicit X87Extended(std::int64_t v) : v_(static_cast<long double>(v)) {}
    explicit X87Extended(float f) : v_(f) {}
    explicit X87Extended(double d) : v_(d) {}

    static X87Extended FromBits(ExtendedBits bits)
    {
        X87Extended x;
        std::memcpy(&x.v_, &bits.mantissa, sizeof bits.mantissa);
        std::memcpy(reinterpret_cast<unsigned char*>(&x.v_) + sizeof bits.mantissa, &bits.signExponent,
                    sizeof bits.signExponent);
        return x;
    }
    ExtendedBits Bits() const
    {
        ExtendedBits bits;
        std::memcpy(&bits.mantissa, &v_, sizeof bits.mantissa);
        std::memcpy(&bits.signExponent, reinterpret_cast<const unsigned char*>(&v_) + sizeof bits.mantissa,
                    sizeof bits.signExponent);
        return bits;
    }

    explicit operator float() const { return static_cast<float>(v_); }
    explicit operator double() const { return static_cast<double>(v_); }

    friend X87Extended operator*(X87Extended a, X87Extended b) { return X87Extended(a.v_ * b.v_, Raw{}); }
    friend X87Extended operator+(X87Extended a, X87Extended b) { return X87Extended(a.v_ + b.v_, Raw{}); }
    friend X87Extended operator-(X87Extended a) { return X87Extended(-a.v_, Raw{}); }

    // fistp under the default control word: nearest, ties to even, and the
    // "integer indefinite" INT64_MIN for NaN, infinity and out of range.
    friend std::int64_t RoundToInt64(X87Extended a) { return std::llrint(a.v_); }

private:
    struct Raw {};
    X87Extended(long double v, Raw) : v_(v) {}

    long double v_ = 0.0L;
};

using Extended = X87Extended;

#else

using Extended = SoftExtended;

#endif

// A table cell: the value as the sum of two doubles, hi the double nearest to
// it and lo the remainder (at most 11 significant bits), both exact, so their
// extended sum gives the value back bit for bit. On the x87, two 8-byte loads
// and an add cost much less than one 10-byte load; the software type's hot
// loops compute with hi alone where that decides the result (see below).
// The value must be zero, infinite, NaN or of a size a double holds as a
// normal number with room to spare (the angles' values, the weights).
class ExtendedCell {
public:
    ExtendedCell() = default;
    explicit ExtendedCell(Extended v) : hi_(static_cast<double>(v))
    {
        // A zero remainder takes hi's sign, so that -0 comes back as -0.
        const auto lo = static_cast<double>(v + -Extended(hi_));
        lo_ = lo == 0.0 ? std::copysign(0.0, hi_) : lo;
    }
    Extended Value() const { return Extended(hi_) + Extended(lo_); }
    // The double nearest to the value.
    double Nearest() const { return hi_; }

private:
    double hi_ = 0.0;
    double lo_ = 0.0;
};

// The steps the hot loops take, named so that each arithmetic can give them
// its fastest form.

#if defined(HARMONICS_EXTENDED_X87)

// float(basis * weight + cell): one step of an accumulator.
inline float AccumulateStep(float cell, Extended basis, Extended weight)
{
    return static_cast<float>(basis * weight + Extended(cell));
}

// RoundToInt64(sine * sinCoef + cosine * cosCoef), the products rounded first.
inline std::int64_t RoundedTerm(Extended cosine, Extended sine, Extended cosCoef, Extended sinCoef)
{
    const Extended c = cosine * cosCoef;
    const Extended s = sine * sinCoef;
    return RoundToInt64(s + c);
}

#else

inline float AccumulateStep(float cell, Extended basis, Extended weight)
{
    return soft::AccumulateStep(cell, basis.Bits(), weight.Bits());
}

inline std::int64_t RoundedTerm(Extended cosine, Extended sine, Extended cosCoef, Extended sinCoef)
{
    return soft::RoundedTerm(cosine.Bits(), sine.Bits(), cosCoef.Bits(), sinCoef.Bits());
}

#endif

// A rounded term saturated to 32 bits (NaN and terms past 64 bits come as the
// x87's "integer indefinite", INT64_MIN, and so saturate low).
inline std::int32_t SaturateToInt32(std::int64_t r)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(r, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// Whole rows of the hot loops at once.
//
// AccumulateRows: Rows accumulators side by side, each starting at +0 and
// taking AccumulateStep(sums[r], cellOf(r, x).Value(), weights[x].Value()) for
// x = 0..count-1 in turn.
//
// RoundedTerms: out[x] = SaturateToInt32(RoundedTerm(cos, sin, Extended(cosCoef),
// Extended(sinCoef))) with cos and sin the cells pairOf(x).cos and .sin.

#if defined(HARMONICS_EXTENDED_X87)

// The rows whose chains of x87 roundings overlap best.
inline constexpr int AccumulatorRows = 8;

template <int Rows, typename CellOf>
void AccumulateRows(const ExtendedCell* weights, int count, CellOf cellOf, float* sums)
{
    std::array<float, Rows> a{};
    for (int x = 0; x < count; ++x) {
        const Extended w = weights[x].Value();
        for (int r = 0; r < Rows; ++r)
            a[r] = AccumulateStep(a[r], cellOf(r, x).Value(), w);
    }
    for (int r = 0; r < Rows; ++r)
        sums[r] = a[r];
}

// Two positions at a time, so that their x87 roundings overlap.
template <typename PairOf>
void RoundedTerms(PairOf pairOf, int count, float cosCoef, float sinCoef, std::int32_t* out)
{
    const Extended c(cosCoef);
    const Extended s(sinCoef);
    int x = 0;
    for (; x + 2 <= count; x += 2) {
        const std::int64_t t0 = RoundedTerm(pairOf(x).cos.Value(), pairOf(x).sin.Value(), c, s);
        const std::int64_t t1 = RoundedTerm(pairOf(x + 1).cos.Value(), pairOf(x + 1).sin.Value(), c, s);
        out[x] = SaturateToInt32(t0);
        out[x + 1] = SaturateToInt32(t1);
    }
    for (; x < count; ++x)
        out[x] = SaturateToInt32(RoundedTerm(pairOf(x).cos.Value(), pairOf(x).sin.Value(), c, s));
}

#else

// The software type's rows: each step computed first in doubles, two rows or
// two positions side by side, from the cells' nearest doubles, together with a
// bound on how far that is from the x87's extended result. Where no rounding
// boundary (of the float accumulator, of the integer term) lies within the
// bound, the x87 rounds to the same value and the doubles' answer is taken; a
// step in doubt is computed again in extended. Doubts come about for exact ties
// (a sample divisible by 5 makes an exact weight, a cosine of 1 an exact
// product) and about once in millions of other steps, so a step costs a few
// double operations. This needs doubles computed as doubles (no wider
// evaluation, as on an x87 without SSE) and the vector extensions of GCC and
// Clang; elsewhere every step is computed in extended.
#if defined(__GNUC__) && defined(__FLT_EVAL_METHOD__) && __FLT_EVAL_METHOD__ == 0 && defined(__DBL_MANT_DIG__) && \
    __DBL_MANT_DIG__ == 53
#define HARMONICS_ROWS_IN_DOUBLES 1
#endif

inline constexpr int AccumulatorRows = 8;

#if defined(HARMONICS_ROWS_IN_DOUBLES)

namespace soft {

// Two doubles side by side (one SSE2, NEON or WebAssembly SIMD register), and
// a comparison's lanes: all ones where true.
using Double2 = double __attribute__((vector_size(16)));
using Mask2 = std::int64_t __attribute__((vector_size(16)));
using Float2 = float __attribute__((vector_size(8)));
using Int2 = std::int32_t __attribute__((vector_size(8)));

inline Double2 Magnitude(Double2 v)
{
    return reinterpret_cast<Double2>(reinterpret_cast<Mask2>(v) & 0x7fffffffffffffff);
}

// 2^floor(log2 |v|) for a normal v; 0 for zero and denormals.
inline Double2 BinadeOf(Double2 v)
{
    return reinterpret_cast<Double2>(reinterpret_cast<Mask2>(v) & 0x7ff0000000000000);
}

// Each lane rounded to a float (nearest, ties to even) and widened back.
inline Double2 ToFloatPrecision(Double2 v)
{
    return __builtin_convertvector(__builtin_convertvector(v, Float2), Double2);
}

// One accumulator step of two rows in doubles: p = basis * weight and
// a = p + cell from the nearest doubles, f = float(a). In each lane whose mask
// is set, f is the x87's float(round(round(basis * weight) + cell)).
//
// Why: basis and weight are within 2^-53 of their doubles (relative), so p is
// within 2^-51.4 |p| of the exact product, a within that plus 2^-53 |a| of
// the exact sum; the x87's two 64-bit roundings add at most 2^-63 (|p| + |a|).
// So the extended sum lies within E = 2^-51 (|p| + |a|) of a. Half a float's
// unit in a's binade is h = 2^(floor(log2 |a|) - 24), and |a| < 2^25 h. The
// test |a - f| + 2^-48 |p| <= (1 - 2^-22) h leaves more than 2E (taken twice
// over to cover the test's own roundings) between a and the edges of f's
// rounding interval, and makes 2E < h / 2: below a power of two f the interval
// is only h / 2 wide. So every value within E of a rounds to f, as the x87's
// does; no tie is taken. Where f is a denormal float its interval is wider
// than h. A zero a passes only as a sum of two zeros (p = 0 and a = f), which
// is exactly the x87's, signs included: a product of non-zero cells and
// weights never underflows a double, their sizes being far inside its range.
inline Mask2 CheckedAccumulate(Double2 cell, Double2 basis, double weight, Double2& f)
{
    constexpr double HalfUnit = (1 - 0x1p-22) * 0x1p-24;  // exact, and so is its product with a binade
    const Double2 p = basis * weight;
    const Double2 a = p + cell;
    f = ToFloatPrecision(a);
    return Magnitude(a - f) + 0x1p-48 * Magnitude(p) <= BinadeOf(a) * HalfUnit;
}

// Two terms in doubles, from the cells' nearest doubles: in each lane whose
// mask is set, term is the x87's integer.
//
// Why: each product is within 2^-51.8 of its double (relative), the x87's
// roundings add 2^-63 (|s| + |c|) and the double sum 2^-53 |a|, so the
// extended sum lies within E = 2^-50 (|s| + |c|) of a. When a is more than 4E
// from the nearest half-integer, both round to the same integer (a tie is
// never taken). |a| < 2^30 keeps the term inside 32 bits and the rounding by
// adding 1.5 * 2^52 exact; any other lane's term is 0, never a NaN or a huge
// value that the caller would convert. A NaN or an infinite a fails the test.
inline Mask2 CheckedTerm(Double2 cosine, Double2 sine, double cosCoef, double sinCoef, Double2& term)
{
    constexpr double Round = 0x1.8p52;  // adding and taking it away rounds to an integer, ties to even
    const Double2 s = sine * sinCoef;
    const Double2 c = cosine * cosCoef;
    const Double2 a = s + c;
    const Double2 r = (a + Round) - Round;
    // Both conditions in one comparison: the larger of the two below 1/2.
    const Double2 distance = Magnitude(a - r) + 0x1p-48 * (Magnitude(s) + Magnitude(c));
    const Double2 size = Magnitude(a) * 0x1p-31;
    const Mask2 ok = (distance > size ? distance : size) < 0.5;
    term = ok ? r : Double2{};
    return ok;
}

}  // namespace soft

// Rows 2g and 2g + 1 side by side.
template <int Rows, typename CellOf>
void AccumulateRows(const ExtendedCell* weights, int count, CellOf cellOf, float* sums)
{
    static_assert(Rows % 2 == 0);
    constexpr int Groups = Rows / 2;
    std::array<soft::Double2, Groups> a{};
    for (int x = 0; x < count; ++x) {
        const double w = weights[x].Nearest();
        std::array<soft::Double2, Groups> f;
        std::array<soft::Mask2, Groups> ok;
        for (int g = 0; g < Groups; ++g) {
            const soft::Double2 basis{cellOf(2 * g, x).Nearest(), cellOf(2 * g + 1, x).Nearest()};
            ok[g] = soft::CheckedAccumulate(a[g], basis, w, f[g]);
        }
        // Masks are -1 where set; their sum says whether all are (bitwise
        // and of comparisons costs more with GCC).
        soft::Mask2 passed = ok[0];
        for (int g = 1; g < Groups; ++g)
            passed += ok[g];
        if (passed[0] + passed[1] != -Rows) [[unlikely]] {
            for (int r = 0; r < Rows; ++r)
                if (ok[r / 2][r % 2] == 0)
                    f[r / 2][r % 2] =
                        AccumulateStep(static_cast<float>(a[r / 2][r % 2]), cellOf(r, x).Value(), weights[x].Value());
        }
        a = f;
    }
    for (int r = 0; r < Rows; ++r)
        sums[r] = static_cast<float>(a[r / 2][r % 2]);
}

// Positions x and x + 1 side by side.
template <typename PairOf>
void RoundedTerms(PairOf pairOf, int count, float cosCoef, float sinCoef, std::int32_t* out)
{
    const Extended c(cosCoef);
    const Extended s(sinCoef);
    const auto exact = [&](int x) {
        return SaturateToInt32(RoundedTerm(pairOf(x).cos.Value(), pairOf(x).sin.Value(), c, s));
    };
    int x = 0;
    for (; x + 2 <= count; x += 2) {
        const soft::Double2 cosine{pairOf(x).cos.Nearest(), pairOf(x + 1).cos.Nearest()};
        const soft::Double2 sine{pairOf(x).sin.Nearest(), pairOf(x + 1).sin.Nearest()};
        soft::Double2 term;
        const soft::Mask2 ok = soft::CheckedTerm(cosine, sine, cosCoef, sinCoef, term);
        const soft::Int2 t = __builtin_convertvector(term, soft::Int2);
        out[x] = t[0];
        out[x + 1] = t[1];
        if (ok[0] + ok[1] != -2) [[unlikely]] {
            for (int lane = 0; lane < 2; ++lane)
                if (ok[lane] == 0)
                    out[x + lane] = exact(x + lane);
        }
    }
    for (; x < count; ++x)
        out[x] = exact(x);
}

#else

template <int Rows, typename CellOf>
void AccumulateRows(const ExtendedCell* weights, int count, CellOf cellOf, float* sums)
{
    for (int r = 0; r < Rows; ++r) {
        float sum = 0.0f;
        for (int x = 0; x < count; ++x)
            sum = AccumulateStep(sum, cellOf(r, x).Value(), weights[x].Value());
        sums[r] = sum;
    }
}

template <typename PairOf>
void RoundedTerms(PairOf pairOf, int count, float cosCoef, float sinCoef, std::int32_t* out)
{
    const Extended c(cosCoef);
    const Extended s(sinCoef);
    for (int x = 0; x < count; ++x)
        out[x] = SaturateToInt32(RoundedTerm(pairOf(x).cos.Value(), pairOf(x).sin.Value(), c, s));
}

#endif

#endif

}  // namespace analysis
