// Our sin, cos, atan2 and log2 against the C library's long double ones, which
// carry 11 (x87) or 60 (quad) more bits than a double: each result must lie
// within one ulp of the long double value rounded to double, and the special
// points must come out exactly.

#include "analysis/elementary.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using analysis::Atan2Degrees;
using analysis::DoubleDouble;
using analysis::Log2;
using analysis::SinCos;
using analysis::SinCosDegrees;
using analysis::SinCosTurns;

using Long = long double;
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Tiny = std::numeric_limits<double>::denorm_min();
constexpr double Huge = std::numeric_limits<double>::max();
constexpr Long PiL = std::numbers::pi_v<Long>;

std::uint64_t BitsOf(double v)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof v);
    return bits;
}

// Doubles in order as integers: -0 and +0 both 0.
std::int64_t Ordered(double v)
{
    const auto bits = static_cast<std::int64_t>(BitsOf(v) & 0x7fffffffffffffffu);
    return std::signbit(v) ? -bits : bits;
}

// How many doubles lie between v and the double nearest to the long double ref.
std::int64_t UlpsFromNearest(double v, Long ref)
{
    const std::int64_t d = Ordered(v) - Ordered(static_cast<double>(ref));
    return d < 0 ? -d : d;
}

// |v - ref| in ulps of the double nearest to ref, as a real number.
double UlpError(double v, Long ref)
{
    const double nearest = static_cast<double>(ref);
    const int exponent = nearest == 0.0 ? DBL_MIN_EXP : std::max(std::ilogb(nearest), DBL_MIN_EXP - 1);
    const Long ulp = std::ldexp(Long(1), exponent - (DBL_MANT_DIG - 1));
    return static_cast<double>(std::fabs(Long(v) - ref) / ulp);
}

struct LongSinCos {
    Long sin;
    Long cos;
};

// The reference reduces as the routine does, exactly (a long double holds every
// step), so the C library sees |x| <= pi / 4 where its own reduction has nothing
// to lose; then only the rounding of x * scale, below 2^-63, separates it
// from the true value.
LongSinCos Reference(double v, Long period, Long scale)
{
    const Long quarter = period / 4;
    const Long w = std::fmod(Long(v), period);
    const Long k = std::nearbyint(w / quarter);
    const Long x = (w - k * quarter) * scale;
    const Long s = std::sin(x);
    const Long c = std::cos(x);
    switch ((static_cast<int>(k) % 4 + 4) % 4) {
    case 0:
        return {s, c};
    case 1:
        return {c, -s};
    case 2:
        return {-s, -c};
    default:
        return {-c, s};
    }
}

LongSinCos ReferenceTurns(double t)
{
    return Reference(t, 1, 2 * PiL);
}

LongSinCos ReferenceDegrees(double d)
{
    return Reference(d, 360, PiL / 180);
}

Long ReferenceAtan2Degrees(double y, double x)
{
    return std::atan2(Long(y), Long(x)) * (180 / PiL);
}

// The worst error over many arguments, and the argument where it was.
struct Worst {
    std::int64_t ulps = 0;
    double error = 0.0;
    std::string where;

    void Add(double v, Long ref, const std::string& what)
    {
        const std::int64_t u = UlpsFromNearest(v, ref);
        const double e = UlpError(v, ref);
        if (u > ulps || (u == ulps && e > error))
            where = what;
        ulps = std::max(ulps, u);
        error = std::max(error, e);
    }
};

std::string Hex(double v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%a", v);
    return text;
}

// Arguments: structured ones around the quarter points and those the waves
// reach, then random ones over many magnitudes.
std::vector<double> TurnArguments()
{
    std::vector<double> args;
    for (int q = -8; q <= 8; ++q)
        for (double near = q / 8.0, i = 0; i < 40; ++i) {
            args.push_back(near);
            near = std::nextafter(near, Inf);
        }
    for (const double cycles : {1.0, 2.5, 3.3, 7.25, 100.1, 319.99, 320.0})
        for (const double phase : {0.0, 10.0, 30.0, 90.0, -45.0, 1e6})
            for (int j = 1; j <= 640; ++j)
                args.push_back(cycles * (j - 1) / 640 + phase / 360);
    std::mt19937_64 random(24);
    std::uniform_real_distribution<double> unit(-2.0, 2.0);
    std::uniform_int_distribution<int> exponent(-80, 60);
    for (int i = 0; i < 60000; ++i) {
        args.push_back(unit(random));
        args.push_back(std::ldexp(unit(random), exponent(random)));
    }
    return args;
}

std::vector<double> DegreeArguments()
{
    std::vector<double> args;
    for (int q = -16; q <= 16; ++q)
        for (double near = q * 22.5, i = 0; i < 40; ++i) {
            args.push_back(near);
            near = std::nextafter(near, -Inf);
        }
    for (int d = -1080; d <= 1080; ++d)
        args.push_back(d);
    std::mt19937_64 random(25);
    std::uniform_real_distribution<double> unit(-720.0, 720.0);
    std::uniform_int_distribution<int> exponent(-80, 80);
    for (int i = 0; i < 60000; ++i) {
        args.push_back(unit(random));
        args.push_back(std::ldexp(unit(random), exponent(random)));
    }
    return args;
}

TEST(Elementary, SinCosTurnsWithinAnUlp)
{
    Worst sin;
    Worst cos;
    for (const double t : TurnArguments()) {
        const SinCos ours = SinCosTurns(t);
        const LongSinCos ref = ReferenceTurns(t);
        sin.Add(ours.sin, ref.sin, "sin of " + Hex(t) + " turns");
        cos.Add(ours.cos, ref.cos, "cos of " + Hex(t) + " turns");
    }
    EXPECT_LE(sin.ulps, 1) << sin.where;
    EXPECT_LE(cos.ulps, 1) << cos.where;
    std::printf("turns: sin %.3f ulp at most (%s), cos %.3f (%s)\n", sin.error, sin.where.c_str(), cos.error,
                cos.where.c_str());
}

TEST(Elementary, SinCosDegreesWithinAnUlp)
{
    Worst sin;
    Worst cos;
    for (const double d : DegreeArguments()) {
        const SinCos ours = SinCosDegrees(d);
        const LongSinCos ref = ReferenceDegrees(d);
        sin.Add(ours.sin, ref.sin, "sin of " + Hex(d) + " degrees");
        cos.Add(ours.cos, ref.cos, "cos of " + Hex(d) + " degrees");
    }
    EXPECT_LE(sin.ulps, 1) << sin.where;
    EXPECT_LE(cos.ulps, 1) << cos.where;
    std::printf("degrees: sin %.3f ulp at most (%s), cos %.3f (%s)\n", sin.error, sin.where.c_str(), cos.error,
                cos.where.c_str());
}

TEST(Elementary, Atan2DegreesWithinAnUlp)
{
    Worst worst;
    const auto check = [&](double y, double x) {
        worst.Add(Atan2Degrees(y, x), ReferenceAtan2Degrees(y, x), "atan2(" + Hex(y) + ", " + Hex(x) + ")");
    };
    // The callers' pairs are floats: every sign, many magnitudes, ratios
    // at and around the bounds of the reduction.
    std::mt19937_64 random(26);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_int_distribution<int> exponent(-40, 40);
    for (int i = 0; i < 60000; ++i) {
        const double y = std::ldexp(unit(random), exponent(random));
        const double x = std::ldexp(unit(random), exponent(random));
        check(y, x);
        check(double(unit(random)), double(unit(random)));
    }
    for (const double bound : {0.2, 0.25, 0.4375, 0.5, 0.6875, 1.0})
        for (double r = bound, i = 0; i < 200; ++i) {
            for (const double scale : {1.0, -3.0, 1e-30, 7e20})
                for (const double x : {scale, -scale}) {
                    check(r * x, x);
                    check(x, r * x);
                }
            r = i < 100 ? std::nextafter(r, Inf) : std::nextafter(r, 0.0) - 1e-12;
        }
    // Double pairs far apart, and subnormal sides.
    for (const double y : {Tiny, 1e-310, DBL_MIN, 1e-200, 1.0, 1e200, Huge})
        for (const double x : {Tiny, 3e-320, DBL_MIN, 1e-200, 0.5, 1e200, Huge}) {
            check(y, x);
            check(-y, -x);
        }
    EXPECT_LE(worst.ulps, 1) << worst.where;
    std::printf("atan2 in degrees: %.3f ulp at most (%s)\n", worst.error, worst.where.c_str());
}

// Arguments over every binade, the subnormals included, and many close to 1
// and to the reduction's bound sqrt(1/2) (and twice it), where log2 m is
// smallest or largest.
std::vector<double> Log2Arguments()
{
    std::vector<double> args;
    for (const double start : {1.0, 0x1.6a09e667f3bcdp-1, 0x1.6a09e667f3bcdp+0})
        for (double up = start, down = start, i = 0; i < 200; ++i) {
            args.push_back(up);
            args.push_back(down);
            up = std::nextafter(up, Inf);
            down = std::nextafter(down, 0.0);
        }
    std::mt19937_64 random(29);
    std::uniform_real_distribution<double> significand(1.0, 2.0);
    std::uniform_int_distribution<int> exponent(-1074, 1023);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> closeness(1, 60);
    for (int i = 0; i < 50000; ++i) {
        args.push_back(std::ldexp(significand(random), exponent(random)));
        args.push_back(1.0 + std::ldexp(unit(random), -closeness(random)));
    }
    return args;
}

// Whether this C library's log2l carries more bits than a double (musl's for a
// 128-bit long double, as in WebAssembly, is its log2).
bool Log2lBeyondDouble()
{
    constexpr Long Log2Of3 = 1.58496250072115618145373894394781651L;
    return std::fabs(std::log2(Long(3)) - Log2Of3) < std::ldexp(Long(1), -60);
}

TEST(Elementary, Log2WithinAnUlpAndThePairFarBeyond)
{
    Worst worst;
    double pairError = 0.0;  // relative
    std::string pairWhere;
    for (const double x : Log2Arguments()) {
        const DoubleDouble ours = Log2(x);
        const Long ref = std::log2(Long(x));
        worst.Add(ours.hi, ref, "log2 of " + Hex(x));
        if (ref != 0) {
            const double e = static_cast<double>(std::fabs((Long(ours.hi) + Long(ours.lo) - ref) / ref));
            if (e > pairError) {
                pairError = e;
                pairWhere = "log2 of " + Hex(x);
            }
        }
    }
    EXPECT_LE(worst.ulps, 1) << worst.where;
    std::printf("log2: hi %.3f ulp at most (%s), hi + lo 2^%.1f relatively (%s)\n", worst.error, worst.where.c_str(),
                std::log2(pairError), pairWhere.c_str());
    if (Log2lBeyondDouble()) {
        EXPECT_LE(pairError, 0x1p-60) << pairWhere;  // the reference's own limit on the x87 is near 2^-64
    }
}

struct SinCosPoint {
    double angle;
    double sin;
    double cos;
};

void ExpectSame(double actual, double expected, const std::string& what)
{
    if (std::isnan(expected))
        EXPECT_TRUE(std::isnan(actual)) << what << " is " << actual;
    else
        EXPECT_EQ(BitsOf(actual), BitsOf(expected)) << what << " is " << Hex(actual) << ", not " << Hex(expected);
}

// Exact values, zeros with their signs as IEEE 754's sinPi and cosPi have them.
TEST(Elementary, SinCosTurnsExactPoints)
{
    const std::vector<SinCosPoint> points{
        {0.0, 0.0, 1.0},      {-0.0, -0.0, 1.0}, {0.25, 1.0, 0.0},         {0.5, 0.0, -1.0},
        {0.75, -1.0, 0.0},    {1.0, 0.0, 1.0},   {-0.25, -1.0, 0.0},       {-0.5, -0.0, -1.0},
        {-1.0, -0.0, 1.0},    {320.0, 0.0, 1.0}, {-319.5, -0.0, -1.0},     {0x1p60, 0.0, 1.0},
        {-0x1p60, -0.0, 1.0}, {Huge, 0.0, 1.0},  {1e300 + 0.25, 0.0, 1.0}, {0x1p50 + 0.75, -1.0, 0.0},
        {Inf, NaN, NaN},      {-Inf, NaN, NaN},  {NaN, NaN, NaN},
    };
    for (const SinCosPoint& p : points) {
        const SinCos v = SinCosTurns(p.angle);
        ExpectSame(v.sin, p.sin, "sin of " + Hex(p.angle) + " turns");
        ExpectSame(v.cos, p.cos, "cos of " + Hex(p.angle) + " turns");
    }
    // Below 2^-27 turns and in the subnormals: cos 1, sin the nearest to 2 pi t.
    for (const double t : {Tiny, -Tiny, 1e-310, 1e-300, 0x1p-40}) {
        const SinCos v = SinCosTurns(t);
        EXPECT_EQ(v.cos, 1.0) << Hex(t);
        EXPECT_LE(UlpsFromNearest(v.sin, 2 * PiL * t), 1) << Hex(t);
    }
}

TEST(Elementary, SinCosDegreesExactPoints)
{
    const std::vector<SinCosPoint> points{
        {0.0, 0.0, 1.0},     {-0.0, -0.0, 1.0}, {90.0, 1.0, 0.0},   {180.0, 0.0, -1.0},
        {270.0, -1.0, 0.0},  {360.0, 0.0, 1.0}, {-90.0, -1.0, 0.0}, {-180.0, -0.0, -1.0},
        {-360.0, -0.0, 1.0}, {450.0, 1.0, 0.0}, {1e300, 0.0, 1.0},  {-0x1p40 * 360.0, -0.0, 1.0},
        {Inf, NaN, NaN},     {-Inf, NaN, NaN},  {NaN, NaN, NaN},
    };
    for (const SinCosPoint& p : points) {
        const SinCos v = SinCosDegrees(p.angle);
        ExpectSame(v.sin, p.sin, "sin of " + Hex(p.angle) + " degrees");
        ExpectSame(v.cos, p.cos, "cos of " + Hex(p.angle) + " degrees");
    }
    // 30 and 60 degrees are exact angles here: sin 30 = cos 60 = 1/2 rounds to 0.5.
    EXPECT_EQ(SinCosDegrees(30.0).sin, 0.5);
    EXPECT_EQ(SinCosDegrees(60.0).cos, 0.5);
    EXPECT_EQ(SinCosDegrees(45.0).sin, SinCosDegrees(45.0).cos);
}

struct Atan2Point {
    double y;
    double x;
    double degrees;
};

// std::atan2's special cases, in degrees, and the exact angles between.
TEST(Elementary, Atan2DegreesExactPoints)
{
    const std::vector<Atan2Point> points{
        {0.0, 1.0, 0.0},    {-0.0, 1.0, -0.0},   {0.0, -1.0, 180.0},   {-0.0, -1.0, -180.0}, {0.0, 0.0, 0.0},
        {-0.0, 0.0, -0.0},  {0.0, -0.0, 180.0},  {-0.0, -0.0, -180.0}, {1.0, 0.0, 90.0},     {1.0, -0.0, 90.0},
        {-1.0, 0.0, -90.0}, {-5.0, -0.0, -90.0}, {Tiny, 0.0, 90.0},    {0.0, Tiny, 0.0},     {3.0, 3.0, 45.0},
        {-3.0, 3.0, -45.0}, {3.0, -3.0, 135.0},  {-3.0, -3.0, -135.0}, {Huge, Huge, 45.0},   {Tiny, -Tiny, 135.0},
        {Inf, Inf, 45.0},   {Inf, -Inf, 135.0},  {-Inf, Inf, -45.0},   {-Inf, -Inf, -135.0}, {1.0, Inf, 0.0},
        {-1.0, Inf, -0.0},  {1.0, -Inf, 180.0},  {-1.0, -Inf, -180.0}, {Inf, 1.0, 90.0},     {-Inf, -1.0, -90.0},
        {Inf, 0.0, 90.0},   {0.0, Inf, 0.0},     {NaN, 1.0, NaN},      {1.0, NaN, NaN},      {NaN, NaN, NaN},
        {Inf, NaN, NaN},
    };
    for (const Atan2Point& p : points)
        ExpectSame(Atan2Degrees(p.y, p.x), p.degrees, "atan2(" + Hex(p.y) + ", " + Hex(p.x) + ")");
}

TEST(Elementary, Log2ExactPoints)
{
    for (int k = -1074; k <= 1023; ++k) {
        const DoubleDouble v = Log2(std::ldexp(1.0, k));
        EXPECT_EQ(v.hi, k);
        EXPECT_EQ(v.lo, 0.0) << "2^" << k;
    }
    EXPECT_FALSE(std::signbit(Log2(1.0).hi));
    const std::vector<std::pair<double, double>> points{
        {0.0, -Inf}, {-0.0, -Inf}, {Inf, Inf}, {-1.0, NaN}, {-Tiny, NaN}, {-Inf, NaN}, {NaN, NaN},
    };
    for (const auto& [x, log2] : points) {
        const DoubleDouble v = Log2(x);
        ExpectSame(v.hi, log2, "log2 of " + Hex(x));
        EXPECT_EQ(v.lo, 0.0) << Hex(x);
    }
}

// FNV-1a over the bytes of each double's bits, lowest first: one number
// that any machine's build must reproduce.
struct BitsHash {
    std::uint64_t value = 0xcbf29ce484222325u;
    void Fold(double v)
    {
        for (int byte = 0; byte < 8; ++byte) {
            value ^= (BitsOf(v) >> (8 * byte)) & 0xffu;
            value *= 0x100000001b3u;
        }
    }
};

}  // namespace

// The same bits on every machine: results over arguments drawn from the raw
// engine (no distribution, which differs between C++ libraries), folded into
// one FNV-1a hash, against the hash an x86-64 build gives. ARM64 and
// WebAssembly run this too.
TEST(Elementary, SameBitsAsOnX86_64)
{
    std::mt19937_64 random(27);
    const auto argument = [&](double span, int lowest, int binades) {
        const double unit = static_cast<double>(random() >> 11) * 0x1p-53;  // [0, 1), exact
        const int exponent = lowest + static_cast<int>(random() % static_cast<std::uint64_t>(binades));
        return std::ldexp(span * (2.0 * unit - 1.0), exponent);
    };
    BitsHash hash;
    const auto fold = [&](double v) { hash.Fold(v); };
    for (int i = 0; i < 20000; ++i) {
        const SinCos turns = SinCosTurns(argument(2.0, -30, 40));
        const SinCos degrees = SinCosDegrees(argument(720.0, -30, 50));
        fold(turns.sin);
        fold(turns.cos);
        fold(degrees.sin);
        fold(degrees.cos);
        const double y = argument(1.0, -40, 80);  // named: an argument list has no order
        const double x = argument(1.0, -40, 80);
        fold(Atan2Degrees(y, x));
    }
    EXPECT_EQ(hash.value, 2610966063198933137u);
}

// The same for log2, hi and lo, over doubles of every binade (raw bits, sign
// cleared, NaNs and infinity included once in a long while) and close to 1.
TEST(Elementary, Log2SameBitsAsOnX86_64)
{
    std::mt19937_64 random(30);
    BitsHash hash;
    const auto fold = [&](double v) { hash.Fold(v); };
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t bits = random() >> 1;
        double anywhere = 0.0;
        std::memcpy(&anywhere, &bits, sizeof anywhere);
        const double unit = static_cast<double>(random() >> 11) * 0x1p-53;  // [0, 1), exact
        const double nearOne = 1.0 + std::ldexp(unit - 0.5, -static_cast<int>(random() % 60));
        for (const double x : {anywhere, nearOne}) {
            const DoubleDouble v = Log2(x);
            fold(v.hi);
            fold(v.lo);
        }
    }
    EXPECT_EQ(hash.value, 13913294754242356223u);
}
