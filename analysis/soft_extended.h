#pragma once

// Part of the extended-arithmetic seam (analysis/extended.h): the 80-bit
// extended format computed in integers, for targets without an x87. Every
// operation gives the bits the x87 gives under its default control word:
// a 64-bit significand, round to nearest even, every exception masked.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#include "analysis/extended_bits.h"

namespace analysis {

namespace soft {

inline constexpr int Bias = 16383;
inline constexpr int MaxExponent = 0x7fff;  // infinities and NaNs
inline constexpr std::uint64_t IntegerBit = std::uint64_t{1} << 63;
inline constexpr std::uint64_t QuietBit = std::uint64_t{1} << 62;
// The x87's default NaN ("real indefinite"): what an invalid operation gives.
inline constexpr ExtendedBits DefaultNaN{0xffff, IntegerBit | QuietBit};

struct U128 {
    std::uint64_t hi = 0;
    std::uint64_t lo = 0;
};

inline U128 Multiply(std::uint64_t a, std::uint64_t b)
{
#if defined(__SIZEOF_INT128__)
    const unsigned __int128 p = static_cast<unsigned __int128>(a) * b;
    return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
#else
    const std::uint64_t a0 = a & 0xffffffffu, a1 = a >> 32;
    const std::uint64_t b0 = b & 0xffffffffu, b1 = b >> 32;
    const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const std::uint64_t middle = (p00 >> 32) + (p01 & 0xffffffffu) + (p10 & 0xffffffffu);
    return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & 0xffffffffu)};
#endif
}

// A finite non-zero value as m * 2^(e - Bias - 63) with the top bit of m set;
// e may lie below 1 for a denormal.
struct Unpacked {
    std::uint64_t m;
    int e;
};

inline Unpacked Unpack(ExtendedBits b)
{
    const int e = b.signExponent & MaxExponent;
    const int shift = std::countl_zero(b.mantissa);
    // A denormal (exponent 0) has the scale of exponent 1.
    return {b.mantissa << shift, (e == 0 ? 1 : e) - shift};
}

inline bool IsNaN(ExtendedBits b)
{
    return (b.signExponent & MaxExponent) == MaxExponent && (b.mantissa << 1) != 0;
}

inline bool IsInfinity(ExtendedBits b)
{
    return (b.signExponent & MaxExponent) == MaxExponent && (b.mantissa << 1) == 0;
}

// An unnormal, pseudo-NaN or pseudo-infinity: an exponent above 0 without
// the integer bit. The x87 refuses such an operand as invalid.
inline bool IsUnsupported(ExtendedBits b)
{
    return (b.signExponent & MaxExponent) != 0 && (b.mantissa & IntegerBit) == 0;
}

inline bool IsZero(ExtendedBits b)
{
    return (b.signExponent & MaxExponent) == 0 && b.mantissa == 0;
}

inline std::uint16_t SignOf(ExtendedBits b)
{
    return b.signExponent & 0x8000;
}

// x87 rules for an operation on a NaN: a signalling NaN is made quiet; of
// two, the quiet one wins over a signalling one, else the larger significand.
inline ExtendedBits NaNResult(ExtendedBits a, ExtendedBits b)
{
    const auto quiet = [](ExtendedBits x) { return ExtendedBits{x.signExponent, x.mantissa | QuietBit}; };
    if (!IsNaN(b))
        return quiet(a);
    if (!IsNaN(a))
        return quiet(b);
    const bool aQuiet = (a.mantissa & QuietBit) != 0;
    const bool bQuiet = (b.mantissa & QuietBit) != 0;
    if (aQuiet != bQuiet)
        return aQuiet ? a : b;
    const std::uint64_t ma = a.mantissa & ~QuietBit;
    const std::uint64_t mb = b.mantissa & ~QuietBit;
    if (ma != mb)
        return quiet(ma > mb ? a : b);
    return quiet(SignOf(a) ? b : a);  // equal significands: the positive one
}

// Nearest, ties to even, of m / 2^shift for shift >= 1.
inline std::uint64_t RoundShift(std::uint64_t m, int shift)
{
    if (shift >= 65)
        return 0;
    if (shift == 64)
        return m > IntegerBit ? 1 : 0;
    const std::uint64_t kept = m >> shift;
    const std::uint64_t rest = m << (64 - shift);
    const bool up = rest > IntegerBit || (rest == IntegerBit && (kept & 1) != 0);
    return kept + (up ? 1 : 0);
}

// Rounds the 128-bit significand s (top bit set) of the value s * 2^(e - Bias - 127)
// to extended: nearest, ties to even, denormal below the smallest normal,
// infinite above the largest.
inline ExtendedBits Round(std::uint16_t sign, int e, U128 s)
{
    if (e < 1) {  // denormal: shift to the scale of exponent 1, keeping a sticky bit
        const int shift = 1 - e;
        if (shift >= 128) {
            s = {0, 1};
        } else if (shift >= 64) {
            const bool sticky = s.lo != 0 || (shift > 64 && (s.hi << (128 - shift)) != 0);
            s = {0, (shift == 64 ? s.hi : s.hi >> (shift - 64)) | (sticky ? 1u : 0u)};
        } else {
            const bool sticky = (s.lo << (64 - shift)) != 0;
            s = {s.hi >> shift, (s.hi << (64 - shift)) | (s.lo >> shift) | (sticky ? 1u : 0u)};
        }
        e = 0;
    }
    const bool up = s.lo > IntegerBit || (s.lo == IntegerBit && (s.hi & 1) != 0);
    std::uint64_t m = s.hi + (up ? 1 : 0);
    if (e == 0) {
        // A denormal that rounds up to the smallest normal takes exponent 1.
        return {static_cast<std::uint16_t>(sign | (m >> 63)), m};
    }
    if (m == 0) {  // carried out of the top bit
        m = IntegerBit;
        ++e;
    }
    if (e >= MaxExponent)
        return {static_cast<std::uint16_t>(sign | MaxExponent), IntegerBit};
    return {static_cast<std::uint16_t>(sign | e), m};
}

// Operands of ordinary size (normal, exponents well inside the range, so that
// no intermediate result can leave it) take one straight path, its choices made
// with selects rather than branches, since the signs of the core's terms are
// as good as random. Anything else (zeros, denormals, infinities, NaNs, huge or
// tiny values) takes the general path below, which gives the same bits.
#if defined(__SIZEOF_INT128__)

using Wide = unsigned __int128;

// A finite non-zero value as m * 2^(e - Bias - 63), m's top bit set.
struct Ordinary {
    std::uint64_t m;
    int e;
    std::uint64_t sign;  // 0 or 1
};

// Exponents this far from 1 in either direction: products of two, and sums,
// stay normal.
inline constexpr int OrdinaryReach = 8000;

inline bool IsOrdinary(ExtendedBits b)
{
    const int e = b.signExponent & MaxExponent;
    return (b.mantissa >> 63) != 0 && e >= Bias - OrdinaryReach && e <= Bias + OrdinaryReach;
}

inline Ordinary OrdinaryOf(ExtendedBits b)
{
    return {b.mantissa, b.signExponent & MaxExponent, std::uint64_t{b.signExponent} >> 15};
}

// A normal float (never zero, denormal, infinite or NaN).
inline bool IsNormalFloat(std::uint32_t bits)
{
    const std::uint32_t e = (bits >> 23) & 0xff;
    return e != 0 && e != 0xff;
}

inline Ordinary OrdinaryOfFloat(std::uint32_t bits)
{
    return {IntegerBit | std::uint64_t{bits & 0x7fffff} << 40, static_cast<int>((bits >> 23) & 0xff) - 127 + Bias,
            bits >> 31};
}

// The 128-bit s (top bit set) rounded to its top 64 bits, nearest, ties to even.
inline void RoundTo64(Wide s, int e, Ordinary& out)
{
    const auto hi = static_cast<std::uint64_t>(s >> 64);
    const auto lo = static_cast<std::uint64_t>(s);
    const std::uint64_t up =
        static_cast<std::uint64_t>(lo > IntegerBit) | (static_cast<std::uint64_t>(lo == IntegerBit) & hi);
    const std::uint64_t m = hi + up;
    const std::uint64_t carried = static_cast<std::uint64_t>(m == 0);
    out.m = m | carried << 63;
    out.e = e + static_cast<int>(carried);
}

inline Ordinary MultiplyOrdinary(Ordinary a, Ordinary b)
{
    Wide p = static_cast<Wide>(a.m) * b.m;
    const int top = static_cast<int>(p >> 127);
    p <<= 1 - top;
    Ordinary out;
    out.sign = a.sign ^ b.sign;
    RoundTo64(p, a.e + b.e - Bias + top, out);
    return out;
}

// a + b rounded to 64 bits; false for an exact cancellation (the sum is +0).
inline bool AddOrdinary(Ordinary a, Ordinary b, Ordinary& out)
{
    const bool swap = b.e > a.e || (b.e == a.e && b.m > a.m);
    const Ordinary x = swap ? b : a;
    const Ordinary y = swap ? a : b;
    // Both with the top bit at 126, a bit to spare for a carry; y aligned to
    // x's scale, what falls off kept as a sticky bit.
    const Wide big = static_cast<Wide>(x.m) << 63;
    Wide small = static_cast<Wide>(y.m) << 63;
    const int d = std::min(x.e - y.e, 127);
    const Wide lost = small & ((Wide{1} << d) - 1);
    small = (small >> d) | static_cast<Wide>(lost != 0);
    const Wide s = x.sign == y.sign ? big + small : big - small;
    if (s == 0)
        return false;
    const auto hi = static_cast<std::uint64_t>(s >> 64);
    const auto lo = static_cast<std::uint64_t>(s);
    const int shift = hi != 0 ? std::countl_zero(hi) : 64 + std::countl_zero(lo);
    out.sign = x.sign;
    RoundTo64(s << shift, x.e + 1 - shift, out);
    return true;
}

inline ExtendedBits BitsOfOrdinary(Ordinary v)
{
    return {static_cast<std::uint16_t>(v.sign << 15 | static_cast<std::uint64_t>(v.e)), v.m};
}

#endif

inline ExtendedBits Multiply(ExtendedBits a, ExtendedBits b)
{
#if defined(__SIZEOF_INT128__)
    if (IsOrdinary(a) && IsOrdinary(b))
        return BitsOfOrdinary(MultiplyOrdinary(OrdinaryOf(a), OrdinaryOf(b)));
#endif
    const std::uint16_t sign = SignOf(a) ^ SignOf(b);
    if (IsUnsupported(a) || IsUnsupported(b))
        return DefaultNaN;
    if (IsNaN(a) || IsNaN(b))
        return NaNResult(a, b);
    if (IsInfinity(a) || IsInfinity(b)) {
        if (IsZero(a) || IsZero(b))
            return DefaultNaN;
        return {static_cast<std::uint16_t>(sign | MaxExponent), IntegerBit};
    }
    if (IsZero(a) || IsZero(b))
        return {sign, 0};
    const Unpacked x = Unpack(a);
    const Unpacked y = Unpack(b);
    U128 p = Multiply(x.m, y.m);
    int e = x.e + y.e - Bias + 1;
    if ((p.hi >> 63) == 0) {
        p = {(p.hi << 1) | (p.lo >> 63), p.lo << 1};
        --e;
    }
    return Round(sign, e, p);
}

inline ExtendedBits Add(ExtendedBits a, ExtendedBits b)
{
#if defined(__SIZEOF_INT128__)
    if (IsOrdinary(a) && IsOrdinary(b)) {
        Ordinary sum;
        return AddOrdinary(OrdinaryOf(a), OrdinaryOf(b), sum) ? BitsOfOrdinary(sum) : ExtendedBits{0, 0};
    }
#endif
    if (IsUnsupported(a) || IsUnsupported(b))
        return DefaultNaN;
    if (IsNaN(a) || IsNaN(b))
        return NaNResult(a, b);
    if (IsInfinity(a) || IsInfinity(b)) {
        if (IsInfinity(a) && IsInfinity(b) && SignOf(a) != SignOf(b))
            return DefaultNaN;
        return IsInfinity(a) ? a : b;
    }
    if (IsZero(a) && IsZero(b))
        return {static_cast<std::uint16_t>(SignOf(a) & SignOf(b)), 0};
    if (IsZero(a) || IsZero(b)) {
        // The other operand as it is, but stored as the x87 stores it (a
        // pseudo-denormal comes out with exponent 1).
        const ExtendedBits x = IsZero(a) ? b : a;
        const Unpacked u = Unpack(x);
        return Round(SignOf(x), u.e, {u.m, 0});
    }
    Unpacked x = Unpack(a);
    Unpacked y = Unpack(b);
    std::uint16_t sign = SignOf(a);
    const bool subtract = SignOf(a) != SignOf(b);
    if (y.e > x.e || (y.e == x.e && y.m > x.m)) {
        std::swap(x, y);
        sign = SignOf(b);
    }
    // y aligned to x's scale in 128 bits, what falls off kept as a sticky bit.
    const int d = x.e - y.e;
    U128 t;
    if (d == 0)
        t = {y.m, 0};
    else if (d < 64)
        t = {y.m >> d, y.m << (64 - d)};
    else if (d < 128)
        t = {0, (d == 64 ? y.m : y.m >> (d - 64)) | ((d > 64 && (y.m << (128 - d)) != 0) ? 1u : 0u)};
    else
        t = {0, 1};

    int e = x.e;
    U128 s;
    if (!subtract) {
        s.lo = t.lo;
        s.hi = x.m + t.hi;
        if (s.hi < x.m) {  // carry: one bit to the right, the lost one sticky
            s = {(s.hi >> 1) | IntegerBit, (s.lo >> 1) | (s.hi << 63) | (s.lo & 1)};
            ++e;
        }
    } else {
        s.lo = 0 - t.lo;
        s.hi = x.m - t.hi - (t.lo != 0 ? 1 : 0);
        if (s.hi == 0 && s.lo == 0)
            return {0, 0};  // an exact cancellation is +0 when rounding to nearest
        const int shift = s.hi != 0 ? std::countl_zero(s.hi) : 64 + std::countl_zero(s.lo);
        if (shift >= 64)
            s = {s.lo << (shift - 64), 0};
        else if (shift > 0)
            s = {(s.hi << shift) | (s.lo >> (64 - shift)), s.lo << shift};
        e -= shift;
    }
    return Round(sign, e, s);
}

inline ExtendedBits FromInteger(std::int64_t v)
{
    if (v == 0)
        return {0, 0};
    const std::uint16_t sign = v < 0 ? 0x8000 : 0;
    const std::uint64_t magnitude = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    const int shift = std::countl_zero(magnitude);
    return {static_cast<std::uint16_t>(sign | (Bias + 63 - shift)), magnitude << shift};
}

// Exact, as a load of a float is; a signalling NaN comes in quiet, unless
// signalling is kept: as an operand taken straight from memory (fadds), where
// it loses to a quiet NaN in the other operand.
inline ExtendedBits FromFloat(float f, bool keepSignalling = false)
{
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    const std::uint16_t sign = (bits >> 16) & 0x8000;
    const int e = (bits >> 23) & 0xff;
    const std::uint32_t fraction = bits & 0x7fffff;
    if (e == 0xff) {
        if (fraction == 0)
            return {static_cast<std::uint16_t>(sign | MaxExponent), IntegerBit};
        return {static_cast<std::uint16_t>(sign | MaxExponent),
                IntegerBit | (keepSignalling ? 0 : QuietBit) | std::uint64_t{fraction} << 40};
    }
    if (e == 0) {
        if (fraction == 0)
            return {sign, 0};
        const int shift = std::countl_zero(std::uint64_t{fraction});
        // fraction * 2^-149 = (fraction << shift) * 2^(e' - Bias - 63)
        return {static_cast<std::uint16_t>(sign | (Bias - 149 + 63 - shift)), std::uint64_t{fraction} << shift};
    }
    return {static_cast<std::uint16_t>(sign | (e - 127 + Bias)), IntegerBit | std::uint64_t{fraction} << 40};
}

inline ExtendedBits FromDouble(double d)
{
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    const std::uint16_t sign = (bits >> 48) & 0x8000;
    const int e = static_cast<int>((bits >> 52) & 0x7ff);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (e == 0x7ff) {
        if (fraction == 0)
            return {static_cast<std::uint16_t>(sign | MaxExponent), IntegerBit};
        return {static_cast<std::uint16_t>(sign | MaxExponent), IntegerBit | QuietBit | fraction << 11};
    }
    if (e == 0) {
        if (fraction == 0)
            return {sign, 0};
        const int shift = std::countl_zero(fraction);
        return {static_cast<std::uint16_t>(sign | (Bias - 1074 + 63 - shift)), fraction << shift};
    }
    return {static_cast<std::uint16_t>(sign | (e - 1023 + Bias)), IntegerBit | fraction << 11};
}

// Nearest float, ties to even: denormal below the smallest normal float,
// infinite above the largest; a NaN keeps the top of its payload.
inline float ToFloat(ExtendedBits b)
{
    const std::uint32_t sign = std::uint32_t{SignOf(b)} << 16;
    std::uint32_t bits;
    if (IsUnsupported(b)) {
        bits = 0xffc00000u;  // the default NaN
    } else if ((b.signExponent & MaxExponent) == MaxExponent) {
        bits = sign | 0x7f800000u;
        if ((b.mantissa << 1) != 0)
            bits |= 0x400000u | static_cast<std::uint32_t>((b.mantissa >> 40) & 0x7fffff);
    } else if (b.mantissa == 0) {
        bits = sign;
    } else {
        const Unpacked u = Unpack(b);
        const int e = u.e - Bias + 127;
        if (e >= 1) {
            std::uint64_t m = RoundShift(u.m, 40);
            int fe = e;
            if (m >> 24) {
                m >>= 1;
                ++fe;
            }
            bits = fe >= 0xff ? sign | 0x7f800000u : sign | static_cast<std::uint32_t>(fe) << 23 | (m & 0x7fffff);
        } else {
            // A denormal float: its integer bit, when rounding reaches it, is the
            // smallest normal's exponent.
            bits = sign | static_cast<std::uint32_t>(RoundShift(u.m, 40 + 1 - e));
        }
    }
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// Nearest double, ties to even, as fstp stores it: denormal below the
// smallest normal double, infinite above the largest; a NaN keeps the top of
// its payload.
inline double ToDouble(ExtendedBits b)
{
    constexpr std::uint64_t Infinity = 0x7ff0000000000000u;
    constexpr std::uint64_t Fraction = (std::uint64_t{1} << 52) - 1;
    const std::uint64_t sign = std::uint64_t{SignOf(b)} << 48;
    std::uint64_t bits;
    if (IsUnsupported(b)) {
        bits = 0xfff8000000000000u;  // the default NaN
    } else if ((b.signExponent & MaxExponent) == MaxExponent) {
        bits = sign | Infinity;
        if ((b.mantissa << 1) != 0)
            bits |= (std::uint64_t{1} << 51) | ((b.mantissa >> 11) & Fraction);
    } else if (b.mantissa == 0) {
        bits = sign;
    } else {
        const Unpacked u = Unpack(b);
        const int e = u.e - Bias + 1023;
        if (e >= 1) {
            std::uint64_t m = RoundShift(u.m, 11);
            int de = e;
            if (m >> 53) {
                m >>= 1;
                ++de;
            }
            bits = de >= 0x7ff ? sign | Infinity : sign | static_cast<std::uint64_t>(de) << 52 | (m & Fraction);
        } else {
            // A denormal double: rounding up into the integer bit gives the
            // smallest normal's exponent.
            bits = sign | RoundShift(u.m, 11 + 1 - e);
        }
    }
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// Nearest integer, ties to even, as fistp stores it: a NaN, an infinity or a
// value outside the 64-bit range gives the "integer indefinite" INT64_MIN.
inline std::int64_t ToInt64(ExtendedBits b)
{
    constexpr std::int64_t Indefinite = INT64_MIN;
    if ((b.signExponent & MaxExponent) == MaxExponent || IsUnsupported(b))
        return Indefinite;
    if (b.mantissa == 0)
        return 0;
    const Unpacked u = Unpack(b);
    const int power = u.e - Bias;  // the value is m / 2^63 * 2^power
    if (power >= 63)
        return Indefinite;
    if (power < -1)
        return 0;
    const std::uint64_t r = RoundShift(u.m, 63 - power);
    if (r >= IntegerBit)
        return Indefinite;  // -2^63 has the same bits
    return SignOf(b) ? -static_cast<std::int64_t>(r) : static_cast<std::int64_t>(r);
}

// float(basis * weight + cell), each operation rounded as the x87 rounds it.
inline float AccumulateStep(float cell, ExtendedBits basis, ExtendedBits weight)
{
#if defined(__SIZEOF_INT128__)
    std::uint32_t cellBits;
    std::memcpy(&cellBits, &cell, sizeof cellBits);
    if (IsOrdinary(basis) && IsOrdinary(weight) && IsNormalFloat(cellBits)) {
        const Ordinary product = MultiplyOrdinary(OrdinaryOf(basis), OrdinaryOf(weight));
        Ordinary sum;
        if (!AddOrdinary(product, OrdinaryOfFloat(cellBits), sum))
            return 0.0f;
        const int e = sum.e - Bias + 127;
        if (e >= 1 && e < 0xfe) {  // a normal float, even after a carry
            std::uint64_t m = RoundShift(sum.m, 40);
            const std::uint64_t carried = m >> 24;
            const std::uint32_t bits = static_cast<std::uint32_t>(sum.sign << 31) |
                                       static_cast<std::uint32_t>(e + static_cast<int>(carried)) << 23 |
                                       static_cast<std::uint32_t>((m >> carried) & 0x7fffff);
            float f;
            std::memcpy(&f, &bits, sizeof f);
            return f;
        }
        return ToFloat(BitsOfOrdinary(sum));
    }
#endif
    // The cell is added as an operand in memory, as the x87 path adds it.
    return ToFloat(Add(Multiply(basis, weight), FromFloat(cell, true)));
}

// Nearest integer (as fistp stores it) of sine * sinCoef + cosine * cosCoef,
// each product rounded to extended, then their sum.
inline std::int64_t RoundedTerm(ExtendedBits cosine, ExtendedBits sine, ExtendedBits cosCoef, ExtendedBits sinCoef)
{
#if defined(__SIZEOF_INT128__)
    if (IsOrdinary(cosine) && IsOrdinary(sine) && IsOrdinary(cosCoef) && IsOrdinary(sinCoef)) {
        const Ordinary c = MultiplyOrdinary(OrdinaryOf(cosine), OrdinaryOf(cosCoef));
        const Ordinary s = MultiplyOrdinary(OrdinaryOf(sine), OrdinaryOf(sinCoef));
        Ordinary sum;
        if (!AddOrdinary(s, c, sum))
            return 0;
        const int power = sum.e - Bias;  // the sum is m / 2^63 * 2^power
        if (power < 62) {
            std::int64_t r = 0;  // below 1/2
            if (power >= 0)
                r = static_cast<std::int64_t>(RoundShift(sum.m, 63 - power));
            else if (power == -1)
                r = sum.m > IntegerBit ? 1 : 0;  // 1/2 itself goes to even 0
            return sum.sign ? -r : r;
        }
        return ToInt64(BitsOfOrdinary(sum));
    }
#endif
    return ToInt64(Add(Multiply(sine, sinCoef), Multiply(cosine, cosCoef)));
}

}  // namespace soft

// An extended value computed in integers.
class SoftExtended {
public:
    SoftExtended() = default;
    explicit SoftExtended(int v) : bits_(soft::FromInteger(v)) {}
    explicit SoftExtended(std::int64_t v) : bits_(soft::FromInteger(v)) {}
    explicit SoftExtended(float f) : bits_(soft::FromFloat(f)) {}
    explicit SoftExtended(double d) : bits_(soft::FromDouble(d)) {}

    static SoftExtended FromBits(ExtendedBits bits)
    {
        SoftExtended v;
        v.bits_ = bits;
        return v;
    }
    ExtendedBits Bits() const { return bits_; }

    explicit operator float() const { return soft::ToFloat(bits_); }
    explicit operator double() const { return soft::ToDouble(bits_); }

    friend SoftExtended operator*(SoftExtended a, SoftExtended b) { return FromBits(soft::Multiply(a.bits_, b.bits_)); }
    friend SoftExtended operator+(SoftExtended a, SoftExtended b) { return FromBits(soft::Add(a.bits_, b.bits_)); }
    friend SoftExtended operator-(SoftExtended a)
    {
        a.bits_.signExponent ^= 0x8000;
        return a;
    }

    // Nearest, ties to even; INT64_MIN for NaN, infinity and out of range.
    friend std::int64_t RoundToInt64(SoftExtended a) { return soft::ToInt64(a.bits_); }

private:
    ExtendedBits bits_;
};

}  // namespace analysis
