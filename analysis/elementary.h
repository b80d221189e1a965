#pragma once

// Sine, cosine, arctangent and base-2 logarithm of our own, so that a wave's
// samples, an edit's coefficients, the tables' phase column and the note names
// have the same bits on every machine instead of whatever the platform's libm
// returns.
//
// The maths
// ---------
// Angles come in the callers' own units, turns and degrees, because there a
// reduction is exact: with v' = fmod(v, period) (exact) and k the integer
// nearest to v' / quarter,
//
//     r = v' - k * quarter,   |r| <= quarter / 2 (within a rounding of k),
//
// is exact too (k * quarter is a small multiple, and v' lies within a factor
// two of it once |v'| >= quarter / 2: Sterbenz). So sin and cos of a quarter
// turn, a half turn, 90 or 180 degrees come out exactly 1, 0, -1, and the
// error never grows with the size of the angle. In radians the same would take
// a thousand-bit pi.
//
// Then x = r * scale (scale = 2 pi per turn, pi / 180 per degree) is formed as
// a double-double xh + xl, |x| <= pi / 4, and quadrant k mod 4 picks
//     (sin, cos) = (s, c), (c, -s), (-s, -c), (-c, s)
// from the Taylor series (truncation below 2^-70 for |x| <= pi / 4)
//     s = xh + (xl (1 - z/2) + xh z (-1/3! + z/5! - ... + z^9/21!)),     z = xh^2
//     c = (1 - zh/2) + (-zl/2 - xh xl + z^2 (1/4! - z/6! + ... + z^8/20!))
// where zh + zl = xh^2 exactly and 1 - zh/2 is split into its rounded value and
// its exact rounding error, so only the last addition rounds at full weight:
// at most 0.5 ulp from that plus well under 0.1 ulp from the rest.
//
// atan2 in degrees: with n = min(|y|, |x|), d = max(|y|, |x|), q = n / d as a
// double-double (qh = n / d, ql = (n - qh d) / d with qh d split exactly),
//     atan(q) = atan(c) + atan(u),   u = (q - c) / (1 + q c) = (m q - 1) / (m + q),
// for c = 1/m, m = 4, 2, 1 on q in [0.2, 0.4375), [0.4375, 0.6875), [0.6875, 1]
// (m q - 1 is exact there), c = 0 below, so |u| <= 0.2 and
//     atan(u) = uh + (ul (1 - z) + uh z (-1/3 + z/5 - ... - z^10/23))
// truncates below 2^-60. The result is built as a double-double in degrees:
// atan(c) in degrees + (180 / pi) atan(u), then 90 - a when |y| > |x|, then
// 180 - a when x is negative (or -0), and rounded once, with the sign of y.
// So atan2 of the axes gives exactly 0, 90, 180, of the diagonals 45 and 135.
//
// log2 as a double-double: x = m 2^e exactly (frexp, and m doubled when below
// sqrt(1/2)), m in [sqrt(1/2), sqrt(2)], and
//     log2 x = e + (2 / ln 2) atanh(s),   s = (m - 1) / (m + 1),  |s| <= 3 - 2 sqrt(2) < 0.1716,
// where m - 1 is exact (Sterbenz), m + 1 a TwoSum and s their double-double
// quotient. With z = s^2 <= 0.0295 < 2^-5,
//     atanh(s) = s P(z),   P(z) = 1 + z/3 + z^2/5 + ... + z^19/39
// truncates below 2^-107 (z^20 / 41); Horner's rule takes z^10/21 .. z^19/39
// (together below 2^-55 of P) in doubles and the rest in double-doubles with
// 1 / (2k + 1) to 106 bits. Each double-double step is good to a few units of
// 2^-106, so hi + lo lies within about 2^-100 of log2 x relatively (2^-103.2
// at worst against libquadmath's log2q over 200,000 arguments), and hi is
// log2 x rounded to nearest but where log2 x lies that close to a halfway
// point. The integer e is added last by an exact TwoSum (|e| >= 2 |log2 m|
// unless e is 0), so powers of two give exactly e, and 1 gives +0.
//
// Only IEEE +, -, *, / (and exact steps: fmod, floor, scalbn, copysign, frexp) with
// no contraction (-ffp-contract=off), so every conforming machine gives the
// same bits. Signs of zero and NaN/infinity follow std::sin, std::cos and
// std::atan2, and sinPi/cosPi of IEEE 754 at whole and half turns: sin of a
// nonzero multiple of a half turn is a zero with the angle's sign, cos of an
// odd quarter turn +0; log2 gives -infinity at either zero, +infinity at
// +infinity and NaN below zero, as std::log2 does.

#include "analysis/double_double.h"

namespace analysis {

struct SinCos {
    double sin = 0.0;
    double cos = 1.0;
};

// sin(2 pi t) and cos(2 pi t), for t in turns.
SinCos SinCosTurns(double t);

// sin and cos of an angle of d degrees.
SinCos SinCosDegrees(double d);

// atan2(y, x) in degrees, in [-180, 180].
double Atan2Degrees(double y, double x);

// log2(x) as a double-double, hi + lo (lo 0 at the special values).
DoubleDouble Log2(double x);

}  // namespace analysis
