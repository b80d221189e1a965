// The software extended type against the x87 itself, operation by operation:
// every result must have the hardware's bits. Only an x87 can say what they
// are; elsewhere the whole core's equivalence suites compare it with x86-64.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/extended.h"
#include "analysis/soft_extended.h"
#include "test_support.h"

namespace {

using analysis::ExtendedBits;
using analysis::SoftExtended;

#if defined(HARMONICS_TEST_HAS_X87)

using testing_support::BitsOf;
using testing_support::LongDoubleOf;

std::string Hex(ExtendedBits b)
{
    std::ostringstream out;
    out << std::hex << b.signExponent << ':' << b.mantissa;
    return out.str();
}

// Operands that reach every path: the classes an operation tells apart, and
// pairs built to meet at ties, in cancellations and at the ends of the range.
class Operands {
public:
    explicit Operands(std::uint64_t seed) : rng_(seed) {}

    ExtendedBits Next()
    {
        switch (Pick(12)) {
        case 0:
            return Special();
        case 1:  // denormal
            return {Sign(), Bits64() >> Pick(64)};
        case 2:  // near the bottom of the normal range
            return {static_cast<std::uint16_t>(Sign() | (1 + Pick(70))), analysis::soft::IntegerBit | Bits64()};
        case 3:  // near the top
            return {static_cast<std::uint16_t>(Sign() | (0x7ffe - Pick(70))), analysis::soft::IntegerBit | Bits64()};
        case 4:  // few significant bits: products and sums meet ties
            return {static_cast<std::uint16_t>(Sign() | (0x3fff - 40 + Pick(80))),
                    analysis::soft::IntegerBit | (Bits64() & ~((std::uint64_t{1} << Pick(64)) - 1))};
        case 5:  // all ones below a random bit
            return {static_cast<std::uint16_t>(Sign() | (0x3fff - 40 + Pick(80))),
                    analysis::soft::IntegerBit | ((std::uint64_t{1} << Pick(64)) - 1)};
        default:  // ordinary values of the size the core meets
            return {static_cast<std::uint16_t>(Sign() | (0x3fff - 70 + Pick(140))),
                    analysis::soft::IntegerBit | Bits64()};
        }
    }

    // A partner for a: close to it or to -a (cancellation), a tie's distance
    // below it, or anything.
    ExtendedBits Partner(ExtendedBits a)
    {
        ExtendedBits b = Next();
        const int e = a.signExponent & 0x7fff;
        switch (Pick(5)) {
        case 0:  // cancellation: same size, nearly the same digits
            b = {static_cast<std::uint16_t>(Sign() | e), a.mantissa ^ (Bits64() >> Pick(64))};
            break;
        case 1:  // half a unit of a's last place, or a few places further down
            if (e > 70)
                b = {static_cast<std::uint16_t>(Sign() | (e - 64 - Pick(3))),
                     Pick(2) ? analysis::soft::IntegerBit : analysis::soft::IntegerBit | Bits64()};
            break;
        case 2:  // one exponent step away
            if (e > 1 && e < 0x7ffe)
                b = {static_cast<std::uint16_t>(Sign() | (e - 1 + Pick(3))), analysis::soft::IntegerBit | Bits64()};
            break;
        default:
            break;
        }
        return b;
    }

private:
    std::uint64_t Bits64() { return rng_(); }
    int Pick(int n) { return static_cast<int>(rng_() % static_cast<std::uint64_t>(n)); }
    std::uint16_t Sign() { return Pick(2) ? 0x8000 : 0; }

    ExtendedBits Special()
    {
        using analysis::soft::IntegerBit;
        using analysis::soft::QuietBit;
        const ExtendedBits specials[] = {{0x0000, 0},
                                         {0x8000, 0},
                                         {0x7fff, IntegerBit},
                                         {0xffff, IntegerBit},
                                         {0x7fff, IntegerBit | QuietBit},                    // quiet NaN
                                         {0xffff, IntegerBit | QuietBit | (Bits64() >> 2)},  // quiet NaN with a payload
                                         {0x7fff, IntegerBit | ((Bits64() >> 2) | 1)},       // signalling NaN
                                         {0x3fff, IntegerBit},                               // 1
                                         {0x0001, IntegerBit},                               // smallest normal
                                         {0x0000, 1},                                        // smallest denormal
                                         {0x7ffe, ~std::uint64_t{0}},                        // largest finite
                                         {0x403d, IntegerBit | (Bits64() >> 1)},  // about 2^62: at the edge of int64
                                         {0x403e, IntegerBit | (Bits64() >> Pick(64) >> 1)}};  // 2^63 and above
        return specials[Pick(static_cast<int>(std::size(specials)))];
    }

    std::mt19937_64 rng_;
};

constexpr int Pairs = 2000000;

// Which of two NaNs an x87 addition keeps follows the order the compiler
// loads its operands in: unoptimized, GCC loads the product's factors and the
// float in another order than the core's optimized code does. There only the
// NaN itself is the hardware's; its payload and sign are the instruction's.
bool NaNsOfAnUnoptimizedBuild(float soft, float hardware)
{
#ifdef __OPTIMIZE__
    (void)soft;
    (void)hardware;
    return false;
#else
    return std::isnan(soft) && std::isnan(hardware);
#endif
}

TEST(SoftExtended, MultiplyAndAddGiveTheHardwaresBits)
{
    Operands operands(20240601);
    int wrong = 0;
    for (int i = 0; i < Pairs && wrong < 5; ++i) {
        const ExtendedBits a = operands.Next();
        const ExtendedBits b = operands.Partner(a);
        const long double x = LongDoubleOf(a);
        const long double y = LongDoubleOf(b);
        const ExtendedBits product = (SoftExtended::FromBits(a) * SoftExtended::FromBits(b)).Bits();
        const ExtendedBits sum = (SoftExtended::FromBits(a) + SoftExtended::FromBits(b)).Bits();
        if (product != BitsOf(x * y)) {
            ++wrong;
            ADD_FAILURE() << Hex(a) << " * " << Hex(b) << ": " << Hex(product) << ", the x87 gives "
                          << Hex(BitsOf(x * y));
        }
        if (sum != BitsOf(x + y)) {
            ++wrong;
            ADD_FAILURE() << Hex(a) << " + " << Hex(b) << ": " << Hex(sum) << ", the x87 gives " << Hex(BitsOf(x + y));
        }
    }
}

float FloatOfBits(std::uint32_t bits)
{
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

std::uint32_t BitsOfFloat(float f)
{
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

TEST(SoftExtended, ConversionsToFloatAndInt64GiveTheHardwaresBits)
{
    Operands operands(17);
    std::mt19937_64 rng(3);
    int wrong = 0;
    for (int i = 0; i < Pairs && wrong < 5; ++i) {
        ExtendedBits a = operands.Next();
        if (i % 2) {
            // Near a float's rounding point: the 40 bits below a float's last
            // place at or next to a half.
            a.mantissa = (a.mantissa & ~((std::uint64_t{1} << 40) - 1)) | (std::uint64_t{1} << 39) |
                         (rng() % 3 == 0 ? 0 : (rng() >> 60) - 8);
            // and at float sizes, normal, denormal and overflowing
            a.signExponent = static_cast<std::uint16_t>((a.signExponent & 0x8000) | (0x3fff - 160 + rng() % 300));
        }
        const long double x = LongDoubleOf(a);
        const SoftExtended s = SoftExtended::FromBits(a);
        const float f = static_cast<float>(s);
        if (BitsOfFloat(f) != BitsOfFloat(static_cast<float>(x))) {
            ++wrong;
            ADD_FAILURE() << "float of " << Hex(a) << ": " << std::hex << BitsOfFloat(f) << ", the x87 gives "
                          << BitsOfFloat(static_cast<float>(x));
        }
        // and at integer sizes, up to past 2^63
        a.signExponent = static_cast<std::uint16_t>((a.signExponent & 0x8000) | (0x3fff - 3 + rng() % 68));
        const long double y = LongDoubleOf(a);
        const std::int64_t n = RoundToInt64(SoftExtended::FromBits(a));
        if (n != std::llrint(y)) {
            ++wrong;
            ADD_FAILURE() << "int64 of " << Hex(a) << ": " << n << ", fistp gives " << std::llrint(y);
        }
    }
}

TEST(SoftExtended, ConversionToDoubleGivesTheHardwaresBits)
{
    Operands operands(53);
    std::mt19937_64 rng(11);
    int wrong = 0;
    for (int i = 0; i < Pairs && wrong < 5; ++i) {
        ExtendedBits a = operands.Next();
        if (i % 2) {
            // Near a double's rounding point, at double sizes: normal,
            // denormal and overflowing.
            a.mantissa = (a.mantissa & ~((std::uint64_t{1} << 11) - 1)) | (std::uint64_t{1} << 10) |
                         (rng() % 3 == 0 ? 0 : (rng() >> 61) - 4);
            a.signExponent = static_cast<std::uint16_t>((a.signExponent & 0x8000) | (0x3fff - 1130 + rng() % 2200));
        }
        volatile double hardware = static_cast<double>(LongDoubleOf(a));
        const double soft = static_cast<double>(SoftExtended::FromBits(a));
        std::uint64_t h;
        std::uint64_t s;
        const double hv = hardware;
        std::memcpy(&h, &hv, sizeof h);
        std::memcpy(&s, &soft, sizeof s);
        if (h != s && ++wrong <= 5)
            ADD_FAILURE() << "double of " << Hex(a) << ": " << std::hex << s << ", the x87 gives " << h;
    }
    EXPECT_EQ(wrong, 0);
}

// Every sign and exponent with 2^16 fractions each: the top eight bits (the
// quiet bit and the payload's head) and the bottom eight in every combination,
// the middle ones from a fixed pattern. All 2^32 floats take minutes on a busy
// two-core machine; these reach every path of both conversions.
TEST(SoftExtended, FloatsComeInAndGoOutAsTheHardwareMovesThem)
{
    int wrong = 0;
    for (std::uint32_t head = 0; head < (1u << 9); ++head) {  // sign and exponent
        for (std::uint32_t fraction = 0; fraction < (1u << 16); ++fraction) {
            const std::uint32_t middle = (fraction * 0x9e37u) & 0x7f00u;  // bits 8..14, varied
            const std::uint32_t bits = head << 23 | (fraction >> 8) << 15 | middle | (fraction & 0xff);
            const float f = FloatOfBits(bits);
            volatile long double loaded = f;  // volatile: a real load and store, not folded away
            const long double x = loaded;
            if (SoftExtended(f).Bits() != BitsOf(x) && ++wrong <= 5)
                ADD_FAILURE() << "float " << std::hex << bits << ": " << Hex(SoftExtended(f).Bits())
                              << ", the x87 loads " << Hex(BitsOf(x));
            // Every float goes back out as the x87 stores it (a NaN quieted).
            volatile float stored = static_cast<float>(x);
            const std::uint32_t back = BitsOfFloat(static_cast<float>(SoftExtended(f)));
            if (back != BitsOfFloat(stored) && ++wrong <= 5)
                ADD_FAILURE() << "float " << std::hex << bits << " back: " << back << ", the x87 stores "
                              << BitsOfFloat(stored);
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(SoftExtended, IntegersAndDoublesComeInAsTheHardwareLoadsThem)
{
    std::mt19937_64 rng(64);
    std::vector<std::int64_t> ints = {
        0, 1, -1, 32767, -32768, std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min()};
    for (int i = 0; i < 100000; ++i)
        ints.push_back(static_cast<std::int64_t>(rng() >> (rng() % 64)) * (i % 2 ? -1 : 1));
    for (const std::int64_t v : ints)
        ASSERT_EQ(SoftExtended(v).Bits(), BitsOf(static_cast<long double>(v))) << v;
    for (int i = 0; i < 1000000; ++i) {
        const std::uint64_t bits = rng();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        const long double x = d;
        ASSERT_EQ(SoftExtended(d).Bits(), BitsOf(x)) << std::hex << bits;
    }
}

// sum + cell as the core's x87 step adds it: fadds with the float in memory,
// where a signalling NaN stays signalling and so loses to a quiet one. Left to
// itself, the compiler may load the float first (flds quiets it), and which
// NaN the sum keeps would then follow the test's own code generation.
long double X87AddFloatInMemory(long double sum, float cell)
{
#if defined(__GNUC__)
    asm("fadds %1" : "+t"(sum) : "m"(cell));
    return sum;
#else
    return sum + cell;
#endif
}

// The fused steps of the hot loops, on the operands the core gives them and
// on any other: the same bits as the x87's separate operations.
TEST(SoftExtended, FusedStepsGiveTheHardwaresBits)
{
    Operands operands(99);
    std::mt19937_64 rng(5);
    const auto anyFloat = [&rng] {
        const auto bits = static_cast<std::uint32_t>(rng());
        switch (rng() % 4) {
        case 0:
            return FloatOfBits(bits);  // anything, NaNs and denormals too
        case 1:
            return FloatOfBits(bits & 0x807fffffu);  // denormal or zero
        default:                                     // of the size of coefficients and accumulators
            return FloatOfBits((bits & 0x807fffffu) | static_cast<std::uint32_t>(100 + rng() % 60) << 23);
        }
    };
    int wrong = 0;
    for (int i = 0; i < Pairs && wrong < 5; ++i) {
        // A cosine or sine, a weight (a sample times 1/320) or any extended value.
        const ExtendedBits basis =
            i % 3 ? ExtendedBits{static_cast<std::uint16_t>((rng() & 0x8000) | (0x3fff - rng() % 30)),
                                 analysis::soft::IntegerBit | rng()} :
                    operands.Next();
        const ExtendedBits weight =
            i % 3 ?
                (SoftExtended(static_cast<int>(rng() % 65536) - 32768) * SoftExtended::FromBits(analysis::FactorBits))
                    .Bits() :
                operands.Partner(basis);
        const float cell = anyFloat();
        volatile float hardware =
            static_cast<float>(X87AddFloatInMemory(LongDoubleOf(basis) * LongDoubleOf(weight), cell));
        const float soft = analysis::soft::AccumulateStep(cell, basis, weight);
        if (BitsOfFloat(soft) != BitsOfFloat(hardware) && !NaNsOfAnUnoptimizedBuild(soft, hardware)) {
            ++wrong;
            ADD_FAILURE() << "float(" << Hex(basis) << " * " << Hex(weight) << " + " << std::hex << BitsOfFloat(cell)
                          << "): " << BitsOfFloat(soft) << ", the x87 gives " << BitsOfFloat(hardware);
        }
        const ExtendedBits sine = operands.Partner(basis);
        const float cosCoef = anyFloat();
        const float sinCoef = i % 5 ? FloatOfBits(BitsOfFloat(anyFloat()) ^ 0x80000000u) : -cosCoef;
        const long double c = LongDoubleOf(basis) * static_cast<long double>(cosCoef);
        const long double s = LongDoubleOf(sine) * static_cast<long double>(sinCoef);
        const std::int64_t term = std::llrint(s + c);
        const std::int64_t softTerm =
            analysis::soft::RoundedTerm(basis, sine, SoftExtended(cosCoef).Bits(), SoftExtended(sinCoef).Bits());
        if (softTerm != term) {
            ++wrong;
            ADD_FAILURE() << "term of " << Hex(basis) << ", " << Hex(sine) << ", " << std::hex << BitsOfFloat(cosCoef)
                          << ", " << BitsOfFloat(sinCoef) << std::dec << ": " << softTerm << ", the x87 gives " << term;
        }
    }
}

// The hot loops' whole rows (AccumulateRows, RoundedTerms), in whichever
// arithmetic this build uses, against the x87 step by step: on the software
// type they compute in doubles and must notice every step where that could
// differ. Rows full of exact ties (weights of samples divisible by 5 times
// cosines of 1 and 1/2), zeros (silence, a zero row), cancellations and sizes
// from tiny to huge.
TEST(SoftExtended, WholeRowsGiveTheHardwaresBits)
{
    using analysis::Extended;
    using analysis::ExtendedCell;
    struct Pair {
        ExtendedCell cos;
        ExtendedCell sin;
    };
    constexpr int Count = 640;
    constexpr int Rows = 8;
    std::mt19937_64 rng(2718);
    const auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<std::uint64_t>(n)); };
    const auto cellOfSize = [&](int kind) -> ExtendedBits {
        const std::uint16_t sign = pick(2) ? 0x8000 : 0;
        switch (kind) {
        case 0:  // exact: 1, 1/2, 0
            return pick(3) == 2 ?
                       ExtendedBits{sign, 0} :
                       ExtendedBits{static_cast<std::uint16_t>(sign | (0x3fff - pick(2))), analysis::soft::IntegerBit};
        case 1:  // a cosine or sine near a zero crossing
            return {static_cast<std::uint16_t>(sign | (0x3fff - 20 - pick(50))), analysis::soft::IntegerBit | rng()};
        default:
            return {static_cast<std::uint16_t>(sign | (0x3fff - pick(8))), analysis::soft::IntegerBit | rng()};
        }
    };
    int wrong = 0;
    for (int round = 0; round < 60 && wrong < 5; ++round) {
        // Samples: silence first, then multiples of 5 (exact weights), or anything.
        std::vector<ExtendedCell> weights(Count);
        std::vector<long double> w(Count);
        const int silence = pick(3) == 0 ? pick(Count) : 0;
        for (int x = 0; x < Count; ++x) {
            int sample = pick(65536) - 32768;
            if (round % 3 == 0)
                sample = (sample / 5) * 5;
            if (x < silence || pick(20) == 0)
                sample = 0;
            const Extended v = Extended(sample) * Extended::FromBits(analysis::FactorBits);
            weights[x] = ExtendedCell(v);
            w[x] = LongDoubleOf(v.Bits());
        }
        std::vector<Pair> pairs(static_cast<std::size_t>(Rows / 2) * Count);
        std::vector<long double> cell(static_cast<std::size_t>(Rows) * Count);
        const int kind = round % 4;
        for (int r = 0; r < Rows; ++r) {
            for (int x = 0; x < Count; ++x) {
                const ExtendedBits b =
                    r == 1 && round % 5 == 0 ? ExtendedBits{0, 0} : cellOfSize(kind == 3 ? pick(3) : kind);
                Pair& p = pairs[static_cast<std::size_t>(r / 2) * Count + static_cast<std::size_t>(x)];
                (r % 2 ? p.sin : p.cos) = ExtendedCell(Extended::FromBits(b));
                cell[static_cast<std::size_t>(r) * Count + static_cast<std::size_t>(x)] = LongDoubleOf(b);
            }
        }
        const auto cellOf = [&pairs](int r, int x) -> const ExtendedCell& {
            const Pair& p = pairs[static_cast<std::size_t>(r / 2) * Count + static_cast<std::size_t>(x)];
            return r % 2 ? p.sin : p.cos;
        };
        float sums[Rows];
        analysis::AccumulateRows<Rows>(weights.data(), Count, cellOf, sums);
        for (int r = 0; r < Rows; ++r) {
            volatile float hardware = 0.0f;
            for (int x = 0; x < Count; ++x)
                hardware = static_cast<float>(
                    cell[static_cast<std::size_t>(r) * Count + static_cast<std::size_t>(x)] * w[x] + hardware);
            if (BitsOfFloat(sums[r]) != BitsOfFloat(hardware) && ++wrong <= 5)
                ADD_FAILURE() << "round " << round << " row " << r << ": " << sums[r] << ", the x87 gives " << hardware;
        }
        // Products a few 64-bit units from a float's midpoint: there the
        // doubles cannot tell which way the x87 rounds.
        for (int t = 0; t < 2000; ++t) {
            const int sample = 5 * (pick(13106) + 1) * (pick(2) ? 1 : -1);
            const Extended weight = Extended(sample) * Extended::FromBits(analysis::FactorBits);
            const long double midpoint =
                static_cast<long double>(1 + 2 * pick(1 << 23) + (1 << 24)) * 0x1p-25L * (pick(2) ? 1 : -1);
            ExtendedBits b = BitsOf(midpoint / LongDoubleOf(weight.Bits()));
            b.mantissa += static_cast<std::uint64_t>(pick(7) - 3);
            const Pair p{ExtendedCell(Extended::FromBits(b)), ExtendedCell(Extended::FromBits(b))};
            const ExtendedCell one(weight);
            float got[2];
            analysis::AccumulateRows<2>(
                &one, 1, [&p](int r, int) -> const ExtendedCell& { return r ? p.sin : p.cos; }, got);
            volatile float hardware = static_cast<float>(LongDoubleOf(b) * LongDoubleOf(weight.Bits()) + 0.0f);
            if (BitsOfFloat(got[0]) != BitsOfFloat(hardware) && ++wrong <= 5)
                ADD_FAILURE() << "near a midpoint: " << Hex(b) << " * " << sample << "/320: " << got[0]
                              << ", the x87 gives " << hardware;
        }
        // Terms of the first two rows as cosines and sines, with coefficients
        // of every size, halves (ties with exact cells) and non-finite ones.
        const float specials[] = {
            0.5f, -2.5f, 1e9f,  3e38f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(),
            0.0f, -0.0f, 1e-40f};
        for (int c = 0; c < 12; ++c) {
            const auto coef = [&]() {
                if (pick(3) == 0)
                    return specials[pick(static_cast<int>(std::size(specials)))];
                return static_cast<float>(pick(2000000) - 1000000) / (pick(2) ? 8.0f : 7.0f);
            };
            const float cosCoef = coef();
            const float sinCoef = coef();
            std::int32_t terms[Count];
            analysis::RoundedTerms([&pairs](int x) -> const Pair& { return pairs[static_cast<std::size_t>(x)]; }, Count,
                                   cosCoef, sinCoef, terms);
            for (int x = 0; x < Count; ++x) {
                const long double cs = cell[static_cast<std::size_t>(x)] * static_cast<long double>(cosCoef);
                const long double sn = cell[static_cast<std::size_t>(Count + x)] * static_cast<long double>(sinCoef);
                const auto hardware = static_cast<std::int32_t>(
                    std::clamp<std::int64_t>(std::llrint(sn + cs), std::numeric_limits<std::int32_t>::min(),
                                             std::numeric_limits<std::int32_t>::max()));
                if (terms[x] != hardware && ++wrong <= 5)
                    ADD_FAILURE() << "round " << round << " term " << x << " of " << cosCoef << ", " << sinCoef << ": "
                                  << terms[x] << ", the x87 gives " << hardware;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

#else

TEST(SoftExtended, MultiplyAndAddGiveTheHardwaresBits)
{
    GTEST_SKIP() << "needs an x87 to compare with";
}

#endif

// What holds on every target: exact small cases the core relies on.
TEST(SoftExtended, RoundsTiesToEvenAndSaturatesLikeFistp)
{
    const auto half = SoftExtended(0.5f);
    EXPECT_EQ(RoundToInt64(SoftExtended(1) * half), 0);
    EXPECT_EQ(RoundToInt64(SoftExtended(3) * half), 2);
    EXPECT_EQ(RoundToInt64(SoftExtended(-5) * half), -2);
    EXPECT_EQ(RoundToInt64(SoftExtended(std::numeric_limits<float>::quiet_NaN())), INT64_MIN);
    EXPECT_EQ(RoundToInt64(SoftExtended(std::numeric_limits<float>::infinity())), INT64_MIN);
    EXPECT_EQ(RoundToInt64(SoftExtended(1e19f)), INT64_MIN);
    EXPECT_EQ(RoundToInt64(SoftExtended(-1e18f)), static_cast<std::int64_t>(-1e18f));  // a whole float
    const auto big = SoftExtended(3e38f);
    EXPECT_EQ(static_cast<float>(big * big), std::numeric_limits<float>::infinity());
    EXPECT_EQ(static_cast<float>(SoftExtended(1e-30f) * SoftExtended(1e-15f)), 1e-45f);  // a denormal float
}

}  // namespace
