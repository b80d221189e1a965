#pragma once

// The one seam for extended arithmetic: every defined result is computed in
// the x87's 80-bit format under its default control word (64-bit significand,
// round to nearest even). Where the target's long double is that format on an
// x87, Extended is a thin wrapper over the hardware; elsewhere it is
// SoftExtended, which gives the same bits in integers. The choice comes from
// the target's predefined macros alone, so any compiler invocation gets it
// right; HARMONICS_EXTENDED_SOFT forces the software type (for testing it
// against the hardware). No other file knows which one is in use.

#include <cmath>
#include <cstdint>
#include <cstring>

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

    friend X87Extended operator*(X87Extended a, X87Extended b) { return X87Extended(a.v_ * b.v_, Raw{}); }
    friend X87Extended operator+(X87Extended a, X87Extended b) { return X87Extended(a.v_ + b.v_, Raw{}); }
    friend X87Extended operator-(X87Extended a) { return X87Extended(-a.v_, Raw{}); }

    // fistp under the default control word: nearest, ties to even, and the
    // "integer indefinite" INT64_MIN for NaN, infinity and out of range.
    friend std::int64_t RoundToInt64(X87Extended a) { return std::llrint(a.v_); }

private:
    friend class ExtendedCell;
    struct Raw {};
    X87Extended(long double v, Raw) : v_(v) {}

    long double v_ = 0.0L;
};

using Extended = X87Extended;

// A table cell: the value as the sum of two doubles, hi the double nearest to
// it and lo the remainder (at most 11 significant bits), both exact, so their
// extended sum gives the value back bit for bit. Two 8-byte loads and an add
// cost much less than one 10-byte x87 load.
class ExtendedCell {
public:
    ExtendedCell() = default;
    explicit ExtendedCell(Extended v)
    {
        const long double x = v.v_;
        hi_ = static_cast<double>(x);
        // A zero remainder takes hi's sign, so that -0 comes back as -0.
        const auto lo = static_cast<double>(x - hi_);
        lo_ = lo == 0.0 ? std::copysign(0.0, hi_) : lo;
    }
    Extended Value() const { return Extended(hi_) + Extended(lo_); }

private:
    double hi_ = 0.0;
    double lo_ = 0.0;
};

#else

using Extended = SoftExtended;

// A table cell: the value as it is.
class ExtendedCell {
public:
    ExtendedCell() = default;
    explicit ExtendedCell(Extended v) : v_(v) {}
    Extended Value() const { return v_; }

private:
    Extended v_;
};

#endif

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

}  // namespace analysis
