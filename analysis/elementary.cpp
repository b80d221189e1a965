#include "analysis/elementary.h"

#include <array>
#include <cmath>
#include <limits>

#include "analysis/double_double.h"

namespace analysis {

namespace {

using Pair = DoubleDouble;
using detail::Add;
using detail::Divide;
using detail::FastTwoSum;
using detail::Multiply;
using detail::TwoProduct;
using detail::TwoSum;

// Constants as the nearest double and the nearest double to what is left.
constexpr Pair TwoPi{0x1.921fb54442d18p+2, 0x1.1a62633145c07p-52};
constexpr Pair RadiansPerDegree{0x1.1df46a2529d39p-6, 0x1.5c1d8becdd291p-62};
constexpr Pair DegreesPerRadian{0x1.ca5dc1a63c1f8p+5, -0x1.1e7ab456405f9p-49};
constexpr Pair AtanQuarterDegrees{0x1.c128e80fae02ep+3, -0x1.0fc10e257c651p-53};  // atan(1/4) * 180 / pi
constexpr Pair AtanHalfDegrees{0x1.a90a731a61dc4p+4, -0x1.80b27b26e182bp-51};     // atan(1/2) * 180 / pi
constexpr Pair FortyFiveDegrees{45.0, 0.0};

// Taylor coefficients, each the nearest double: (-1)^k / (2k + 1)! for k = 1..10,
// (-1)^k / (2k)! for k = 2..10, (-1)^k / (2k + 1) for k = 1..11.
constexpr double S3 = -0x1.5555555555555p-3, S5 = 0x1.1111111111111p-7, S7 = -0x1.a01a01a01a01ap-13,
                 S9 = 0x1.71de3a556c734p-19, S11 = -0x1.ae64567f544e4p-26, S13 = 0x1.6124613a86d09p-33,
                 S15 = -0x1.ae7f3e733b81fp-41, S17 = 0x1.952c77030ad4ap-49, S19 = -0x1.2f49b46814157p-57,
                 S21 = 0x1.71b8ef6dcf572p-66;
constexpr double C4 = 0x1.5555555555555p-5, C6 = -0x1.6c16c16c16c17p-10, C8 = 0x1.a01a01a01a01ap-16,
                 C10 = -0x1.27e4fb7789f5cp-22, C12 = 0x1.1eed8eff8d898p-29, C14 = -0x1.93974a8c07c9dp-37,
                 C16 = 0x1.ae7f3e733b81fp-45, C18 = -0x1.6827863b97d97p-53, C20 = 0x1.e542ba4020225p-62;
constexpr double A3 = -0x1.5555555555555p-2, A5 = 0x1.999999999999ap-3, A7 = -0x1.2492492492492p-3,
                 A9 = 0x1.c71c71c71c71cp-4, A11 = -0x1.745d1745d1746p-4, A13 = 0x1.3b13b13b13b14p-4,
                 A15 = -0x1.1111111111111p-4, A17 = 0x1.e1e1e1e1e1e1ep-5, A19 = -0x1.af286bca1af28p-5,
                 A21 = 0x1.8618618618618p-5, A23 = -0x1.642c8590b2164p-5;

// log2's: 2 / ln 2, then 1 / (2k + 1) as double-doubles for k = 0..9 and as
// the nearest doubles for k = 10..19.
constexpr Pair TwoOverLn2{0x1.71547652b82fep+1, 0x1.777d0ffda0d24p-55};
constexpr std::array<Pair, 10> OddReciprocals{{
    {1.0, 0.0},
    {0x1.5555555555555p-2, 0x1.5555555555555p-56},
    {0x1.999999999999ap-3, -0x1.999999999999ap-57},
    {0x1.2492492492492p-3, 0x1.2492492492492p-57},
    {0x1.c71c71c71c71cp-4, 0x1.c71c71c71c71cp-58},
    {0x1.745d1745d1746p-4, -0x1.745d1745d1746p-59},
    {0x1.3b13b13b13b14p-4, -0x1.3b13b13b13b14p-58},
    {0x1.1111111111111p-4, 0x1.1111111111111p-60},
    {0x1.e1e1e1e1e1e1ep-5, 0x1.e1e1e1e1e1e1ep-61},
    {0x1.af286bca1af28p-5, 0x1.af286bca1af28p-59},
}};
constexpr std::array<double, 10> OddReciprocalsTail{
    0x1.8618618618618p-5, 0x1.642c8590b2164p-5, 0x1.47ae147ae147bp-5, 0x1.2f684bda12f68p-5, 0x1.1a7b9611a7b96p-5,
    0x1.0842108421084p-5, 0x1.f07c1f07c1f08p-6, 0x1.d41d41d41d41dp-6, 0x1.bacf914c1bad0p-6, 0x1.a41a41a41a41ap-6,
};
constexpr double RootHalf = 0x1.6a09e667f3bcdp-1;  // the nearest double to sqrt(1/2)

// Below this a reduced angle's products would reach the subnormals, where the
// exact splitting no longer holds; there sin x = x to far below an ulp.
constexpr double TinyAngle = 0x1p-900;
constexpr double TinyLift = 0x1p200;
// How far apart (in binades) the two sides of atan2 may lie for the quotient's
// splitting to stay clear of the subnormals.
constexpr int FarApart = 600;

// c - a for a double-double a with 0 <= a <= c, rounded to a double-double.
Pair Minus(double c, Pair a)
{
    const Pair s = TwoSum(c, -a.hi);
    return FastTwoSum(s.hi, s.lo - a.lo);
}

// sin and cos of x = xh + xl, |x| <= pi / 4 (see the header).
SinCos Kernel(double xh, double xl)
{
    const double z = xh * xh;
    const double ps =
        S3 + z * (S5 + z * (S7 + z * (S9 + z * (S11 + z * (S13 + z * (S15 + z * (S17 + z * (S19 + z * S21))))))));
    const double sin = xh + (xl * (1.0 - 0.5 * z) + (xh * z) * ps);

    const Pair square = TwoProduct(xh, xh);
    const double half = 0.5 * square.hi;
    const double head = 1.0 - half;
    const double headError = (1.0 - head) - half;  // exact: 1 >= half
    const double pc = C4 + z * (C6 + z * (C8 + z * (C10 + z * (C12 + z * (C14 + z * (C16 + z * (C18 + z * C20)))))));
    const double cos = head + (((headError - 0.5 * square.lo) - xh * xl) + (z * z) * pc);
    return {sin, cos};
}

// The nearest integer to v, ties either way (both reduce exactly).
double Nearest(double v)
{
    const double below = std::floor(v);
    return v - below >= 0.5 ? below + 1.0 : below;  // v - below is exact
}

// sin and cos of v in units of which `period` make a whole turn and `scale`
// radians make one unit.
SinCos SinCosOf(double v, double period, double quarter, Pair scale)
{
    if (!std::isfinite(v)) {
        const double nan = v - v;  // NaN stays NaN, infinity gives one
        return {nan, nan};
    }
    const double w = std::fmod(v, period);  // exact
    const double k = Nearest(w / quarter);  // -4..4
    const double r = w - k * quarter;       // exact (see the header)

    SinCos reduced;
    if (std::fabs(r) < TinyAngle) {
        const double lifted = r * TinyLift;  // exact
        reduced = {(lifted * scale.hi + lifted * scale.lo) / TinyLift, 1.0};
    } else {
        const Pair x = TwoProduct(r, scale.hi);
        reduced = Kernel(x.hi, x.lo + r * scale.lo);
    }

    const int quadrant = (static_cast<int>(k) % 4 + 4) % 4;
    SinCos out;
    switch (quadrant) {
    case 0:
        out = reduced;
        break;
    case 1:
        out = {reduced.cos, -reduced.sin};
        break;
    case 2:
        out = {-reduced.sin, -reduced.cos};
        break;
    default:
        out = {-reduced.cos, reduced.sin};
        break;
    }
    if (out.sin == 0.0)
        out.sin = std::copysign(0.0, v);
    if (out.cos == 0.0)
        out.cos = 0.0;
    return out;
}

// atan(q) in degrees for q = qh + ql in [0, 1], as a double-double.
Pair AtanDegrees(Pair q)
{
    Pair base{0.0, 0.0};
    Pair u = q;
    if (q.hi >= 0.2) {
        double m = 1.0;
        base = FortyFiveDegrees;
        if (q.hi < 0.4375) {
            m = 4.0;
            base = AtanQuarterDegrees;
        } else if (q.hi < 0.6875) {
            m = 2.0;
            base = AtanHalfDegrees;
        }
        const Pair numerator = TwoSum(m * q.hi - 1.0, m * q.lo);  // m q.hi - 1 is exact
        const Pair sum = TwoSum(m, q.hi);
        u = Divide(numerator, {sum.hi, sum.lo + q.lo});
    }
    const double z = u.hi * u.hi;
    const double pa =
        A3 +
        z * (A5 +
             z * (A7 + z * (A9 + z * (A11 + z * (A13 + z * (A15 + z * (A17 + z * (A19 + z * (A21 + z * A23)))))))));
    const double rest = u.lo * (1.0 - z) + (u.hi * z) * pa;  // atan(u) = u.hi + rest
    const Pair degrees = TwoProduct(u.hi, DegreesPerRadian.hi);
    const double degreesLo = degrees.lo + (u.hi * DegreesPerRadian.lo + rest * DegreesPerRadian.hi);
    const Pair sum = TwoSum(base.hi, degrees.hi);
    return FastTwoSum(sum.hi, sum.lo + (base.lo + degreesLo));
}

// atan(n / d) in degrees for 0 < n <= d, both finite.
Pair AtanOfRatioDegrees(double n, double d)
{
    const int dExponent = std::ilogb(d);
    if (dExponent - std::ilogb(n) > FarApart) {
        // atan q = q to far below an ulp; scaled so the splitting stays exact.
        const int nExponent = std::ilogb(n);
        const Pair q = Divide({std::scalbn(n, -nExponent), 0.0}, {std::scalbn(d, -dExponent), 0.0});
        const Pair p = TwoProduct(q.hi, DegreesPerRadian.hi);
        const double value = p.hi + (p.lo + (q.hi * DegreesPerRadian.lo + q.lo * DegreesPerRadian.hi));
        return {std::scalbn(value, nExponent - dExponent), 0.0};
    }
    const double ns = std::scalbn(n, -dExponent);  // exact: at most FarApart binades below 1
    const double ds = std::scalbn(d, -dExponent);
    return AtanDegrees(Divide({ns, 0.0}, {ds, 0.0}));
}

// log2(m) for m in [sqrt(1/2), sqrt(2)] (see the header).
Pair Log2Near1(double m)
{
    const Pair s = Divide({m - 1.0, 0.0}, TwoSum(m, 1.0));  // m - 1 is exact
    const Pair square = TwoProduct(s.hi, s.hi);
    const Pair z = FastTwoSum(square.hi, square.lo + 2.0 * s.hi * s.lo);
    double tail = OddReciprocalsTail.back();
    for (int k = static_cast<int>(OddReciprocalsTail.size()) - 2; k >= 0; --k)
        tail = OddReciprocalsTail[static_cast<std::size_t>(k)] + z.hi * tail;
    Pair p{tail, 0.0};
    for (int k = static_cast<int>(OddReciprocals.size()) - 1; k >= 0; --k)
        p = Add(OddReciprocals[static_cast<std::size_t>(k)], Multiply(z, p));
    return Multiply(Multiply(s, p), TwoOverLn2);
}

}  // namespace

SinCos SinCosTurns(double t)
{
    return SinCosOf(t, 1.0, 0.25, TwoPi);
}

SinCos SinCosDegrees(double d)
{
    return SinCosOf(d, 360.0, 90.0, RadiansPerDegree);
}

double Atan2Degrees(double y, double x)
{
    if (std::isnan(x) || std::isnan(y))
        return x + y;
    const bool left = std::signbit(x);
    const double ax = std::fabs(x);
    const double ay = std::fabs(y);
    double angle = 0.0;  // of (|x| with x's sign, |y|), 0..180
    if (std::isinf(ax) && std::isinf(ay)) {
        angle = left ? 135.0 : 45.0;
    } else if (std::isinf(ax) || ay == 0.0) {
        angle = left ? 180.0 : 0.0;
    } else if (std::isinf(ay) || ax == 0.0) {
        angle = 90.0;
    } else {
        const bool steep = ay > ax;
        Pair a = steep ? AtanOfRatioDegrees(ax, ay) : AtanOfRatioDegrees(ay, ax);
        if (steep)
            a = Minus(90.0, a);
        if (left)
            a = Minus(180.0, a);
        angle = a.hi;
    }
    return std::copysign(angle, y);
}

DoubleDouble Log2(double x)
{
    if (std::isnan(x))
        return {x, 0.0};
    if (x < 0.0)
        return {std::numeric_limits<double>::quiet_NaN(), 0.0};
    if (x == 0.0)
        return {-std::numeric_limits<double>::infinity(), 0.0};
    if (std::isinf(x))
        return {x, 0.0};
    int e = 0;
    double m = std::frexp(x, &e);  // x = m 2^e exactly, m in [1/2, 1)
    if (m < RootHalf) {
        m *= 2.0;
        --e;
    }
    const Pair y = Log2Near1(m);  // |y| < 1/2 <= |e| unless e is 0
    const Pair sum = TwoSum(static_cast<double>(e), y.hi);
    return FastTwoSum(sum.hi, sum.lo + y.lo);
}

}  // namespace analysis
