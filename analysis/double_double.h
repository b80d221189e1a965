#pragma once

// Internal to the analysis library: double-double arithmetic, a value carried
// as the unevaluated sum hi + lo of two doubles (about 106 significant bits),
// built from IEEE +, -, *, / alone in a fixed order. With no contraction
// (-ffp-contract=off) every conforming machine gives the same bits, which no
// platform libm promises. Shared by the elementary functions and the note names.

#include <cmath>

namespace analysis {

// hi + lo, |lo| at most half an ulp of hi once normalized.
struct DoubleDouble {
    double hi = 0.0;
    double lo = 0.0;
};

}  // namespace analysis

namespace analysis::detail {

inline constexpr double Splitter = 0x1p27 + 1.0;  // cuts a double into two 26-bit halves

// a = hi + lo exactly, each half with at most 26 significant bits (Veltkamp).
inline DoubleDouble Split(double a)
{
    const double t = Splitter * a;
    const double hi = t - (t - a);
    return {hi, a - hi};
}

// a * b = hi + lo exactly (Dekker), for products clear of overflow and underflow.
inline DoubleDouble TwoProduct(double a, double b)
{
    const double p = a * b;
    const DoubleDouble x = Split(a);
    const DoubleDouble y = Split(b);
    const double e = ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo;
    return {p, e};
}

// a + b = hi + lo exactly (Knuth), any order of magnitude.
inline DoubleDouble TwoSum(double a, double b)
{
    const double s = a + b;
    const double bb = s - a;
    const double e = (a - (s - bb)) + (b - bb);
    return {s, e};
}

// a + b = hi + lo exactly when |a| >= |b| or a is 0 (Dekker).
inline DoubleDouble FastTwoSum(double a, double b)
{
    const double s = a + b;
    return {s, b - (s - a)};
}

// n / d as a double-double, d normal and n / d clear of the subnormals.
inline DoubleDouble Divide(DoubleDouble n, DoubleDouble d)
{
    const double q = n.hi / d.hi;
    const DoubleDouble p = TwoProduct(q, d.hi);
    const double rest = (((n.hi - p.hi) - p.lo) + n.lo) - q * d.lo;  // n.hi - p.hi is exact
    return FastTwoSum(q, rest / d.hi);
}

// a + b, normalized, within 3 units of 2^-106 of |a + b| even where the two
// nearly cancel (the accurate sum of Joldes, Muller and Popescu).
inline DoubleDouble Add(DoubleDouble a, DoubleDouble b)
{
    const DoubleDouble s = TwoSum(a.hi, b.hi);
    const DoubleDouble t = TwoSum(a.lo, b.lo);
    const DoubleDouble v = FastTwoSum(s.hi, s.lo + t.hi);
    return FastTwoSum(v.hi, t.lo + v.lo);
}

// a * b, normalized: within a few units of 2^-106 of |a b|, for products
// clear of overflow and underflow.
inline DoubleDouble Multiply(DoubleDouble a, DoubleDouble b)
{
    const DoubleDouble p = TwoProduct(a.hi, b.hi);
    return FastTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

// floor(hi + lo) exactly, for a normalized a with |hi| < 2^52: lo can move the
// floor only when hi is a whole number, since otherwise the nearest whole
// number lies at least an ulp of hi away while |lo| is at most half of one.
inline double Floor(DoubleDouble a)
{
    const double below = std::floor(a.hi);
    return below == a.hi && a.lo < 0.0 ? below - 1.0 : below;
}

}  // namespace analysis::detail
