/*
 * Checks how Resynthesize turns a table and a count n into 640 samples: half of CosCoef[0], plus
 * one rounded term for each of the first n entries, the sum clamped to 16 bits. Hand-filled tables
 * pin rounding, saturation and the refusal of harmonics without an angle, and are also run through
 * the reference implementation. The round-trip tests instead get their tables from
 * AnalyzeHarmonics, with or without OrderByAmplitude before the rebuild, because n counts entries
 * in table order and the ordering decides which harmonics take part.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <stdexcept>

#include <gtest/gtest.h>

#include "analysis/analysis.h"
#include "reference.h"
#include "test_support.h"

namespace {

using namespace analysis;
using testing_support::Alternating;
using testing_support::BlockOf;
using testing_support::Constant;

// One table row to set: index is its place in the table, harmonic the frequency it stands for. The
// two are independent, as they are after ordering.
struct Entry {
    int index;
    float cosCoef;
    float sinCoef;
    float harmonic;
};

// Entries not listed keep their initial values. Cases such as HandFilled(3, {}) with n = 1 read
// such an entry and expect it to add nothing.
SpectrumTables HandFilled(float meanCoef, std::initializer_list<Entry> entries)
{
    SpectrumTables t;
    t.CosCoef[0] = meanCoef;
    for (const Entry& e : entries) {
        t.CosCoef[e.index] = e.cosCoef;
        t.SinCoef[e.index] = e.sinCoef;
        t.Harmonic[e.index] = e.harmonic;
    }
    return t;
}

SampleBlock Rebuilt(const SpectrumTables& t, int n)
{
    SampleBlock approx = Constant(12345);  // nothing of it may survive
    Resynthesize(t, n, approx);
    return approx;
}

struct HandCase {
    const char* name;
    SpectrumTables tables;
    int n;
    std::function<int(int)> expected;
    friend void PrintTo(const HandCase& c, std::ostream* os) { *os << c.name; }
};

// Each case runs through both tests below: against a formula written by hand, and against the
// reference on the same table.
class HandFilledTables : public ::testing::TestWithParam<HandCase> {};

SampleBlock ReferenceRebuild(const SpectrumTables& t, int n)
{
    SampleBlock approx;
    reference::Resynthesize(t, n, approx);
    return approx;
}

TEST_P(HandFilledTables, RebuildsTermByTerm)
{
    EXPECT_EQ(Rebuilt(GetParam().tables, GetParam().n), BlockOf(GetParam().expected));
}

TEST_P(HandFilledTables, AgreesWithTheReference)
{
    EXPECT_EQ(Rebuilt(GetParam().tables, GetParam().n), ReferenceRebuild(GetParam().tables, GetParam().n));
}

const Entry Tone{1, 100.0f, 0.0f, 1.0f};

// The mean is CosCoef[0] / 2 with ties to even: 1 gives 0.5 and so 0, 3 gives 1.5 and so 2, 5
// gives 2.5 and so 2. At the top, 65534 gives exactly 32767, while 65535 gives 32767.5, which
// rounds to 32768 and is clamped. In EachTermRoundedAlone two terms of 0.4 each round to 0; added
// first, their 0.8 at j = 640 would give 1. TermsBeyond32BitsSaturate expects 100 + 2147483647 -
// 2147483648 = 99, so the running sum must not be clamped between terms.
INSTANTIATE_TEST_SUITE_P(
    Cases, HandFilledTables,
    ::testing::Values(
        HandCase{"ZeroNIsMeanOnly", HandFilled(10, {Tone}), 0, [](int) { return 5; }},
        HandCase{"NegativeNIsMeanOnly", HandFilled(10, {Tone}), -3, [](int) { return 5; }},
        HandCase{"MeanTieOneToEven", HandFilled(1, {}), 1, [](int) { return 0; }},
        HandCase{"MeanTieThree", HandFilled(3, {}), 1, [](int) { return 2; }},
        HandCase{"MeanTieFive", HandFilled(5, {}), 1, [](int) { return 2; }},
        HandCase{"MeanTieSeven", HandFilled(7, {}), 1, [](int) { return 4; }},
        HandCase{"MeanTieMinusThree", HandFilled(-3, {}), 1, [](int) { return -2; }},
        HandCase{"MeanAtTheTop", HandFilled(65534, {}), 1, [](int) { return 32767; }},
        HandCase{"MeanSaturates", HandFilled(65535, {}), 1, [](int) { return 32767; }},
        HandCase{"MeanSaturatesBelow", HandFilled(-65539, {}), 1, [](int) { return -32768; }},
        HandCase{"EachTermRoundedAlone", HandFilled(0, {{1, 0.4f, 0, 1}, {2, 0.4f, 0, 2}}), 2, [](int) { return 0; }},
        HandCase{"AlternationTiesToEven", HandFilled(0, {{1, 2.5f, 0, 320}}), 1, [](int j) { return j % 2 ? -2 : 2; }},
        HandCase{"AlternationTiesToEvenUp", HandFilled(0, {{1, 3.5f, 0, 320}}), 1,
                 [](int j) { return j % 2 ? -4 : 4; }},
        HandCase{"LoudSumSaturates", HandFilled(0, {{1, 40000, 0, 320}}), 1,
                 [](int j) { return j % 2 ? -32768 : 32767; }},
        HandCase{"SineAtQuarterRate", HandFilled(0, {{1, 0, 100, 160}}), 1,
                 [](int j) { return (j % 4 == 1) ? 100 :
                                    (j % 4 == 3) ? -100 :
                                                   0; }},
        HandCase{"EntriesBeyond320AddNothing", HandFilled(10, {Tone}), 330,
                 [](int j) { return 5 + static_cast<int>(std::lrint(100 * std::cos(j * std::numbers::pi / 320))); }},
        HandCase{"EntryOrderNotHarmonicOrder", HandFilled(0, {{1, 0, 100, 160}, {2, 40000, 0, 320}}), 1,
                 [](int j) { return (j % 4 == 1) ? 100 :
                                    (j % 4 == 3) ? -100 :
                                                   0; }},
        // Terms are rounded to 32 bits, saturating like the 16-bit sum: the two
        // terms give 2147483647 and -2147483648, not +-3e9.
        HandCase{"TermsBeyond32BitsSaturate", HandFilled(200, {{1, 3e9f, 0, 0}, {2, -3e9f, 0, 0}}), 2,
                 [](int) { return 99; }},
        HandCase{"MeanBeyond32BitsSaturates", HandFilled(1e10f, {{1, -3e9f, 0, 0}}), 1, [](int) { return -1; }}),
    [](const auto& row) { return row.param.name; });

// Only whole harmonics 0..320 have angles: a rebuild refuses an entry with
// any other (it reads one only from a hand-filled table), as the sweep and the
// reference do, instead of computing a transcendental of its own.
struct OffTableCase {
    const char* name;
    SpectrumTables tables;
    // Must reach the entry with the bad harmonic, since entries beyond n are not read.
    int n;
    friend void PrintTo(const OffTableCase& c, std::ostream* os) { *os << c.name; }
};

class OffTableHarmonics : public ::testing::TestWithParam<OffTableCase> {};

TEST_P(OffTableHarmonics, AreRefused)
{
    const SpectrumTables& t = GetParam().tables;
    SampleBlock approx;
    // The harmonic is checked even when both coefficients are 0, as SilentEntry shows: skipping
    // silent entries before the check would break that case.
    EXPECT_THROW(Resynthesize(t, GetParam().n, approx), std::invalid_argument);
    EXPECT_THROW(reference::Resynthesize(t, GetParam().n, approx), std::invalid_argument);
    SpectrumTables ordered = t;
    OrderByAmplitude(ordered);
    ErrorSweep sweep;
    // Compute takes no n, so the sweep has to refuse the table wherever the bad entry stands.
    EXPECT_THROW(sweep.Compute(Constant(0), t, ordered), std::invalid_argument);
}

TEST(OffTableHarmonics, BeyondNAreNotRead)
{
    // Entry 2 has harmonic 0.5, which would be refused if read; with n = 1 the rebuild must
    // succeed and use entry 1 alone.
    const SpectrumTables t = HandFilled(8, {{1, 100, 0, 1}, {2, 50, 50, 0.5f}});
    EXPECT_EQ(Rebuilt(t, 1), ReferenceRebuild(t, 1));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OffTableHarmonics,
    ::testing::Values(
        OffTableCase{"HalfHarmonic", HandFilled(0, {{1, 1000, 500, 0.5f}}), 1},
        OffTableCase{"HarmonicAbove320", HandFilled(0, {{1, 300, -200, 400}}), 1},
        OffTableCase{"NegativeHarmonic", HandFilled(0, {{1, 300, 200, -3}}), 1},
        OffTableCase{"NaNHarmonic", HandFilled(0, {{1, 300, 200, std::numeric_limits<float>::quiet_NaN()}}), 1},
        OffTableCase{"SilentEntry", HandFilled(0, {{1, 0, 0, 2.5f}}), 1},
        OffTableCase{"AmongTableEntries",
                     HandFilled(8, {{1, 100, 0, 1}, {2, 50, 50, 0.5f}, {3, 20, 0, 400}, {4, 10, 10, 7}, {5, 0, 30, 9}}),
                     5}),
    [](const auto& row) { return row.param.name; });

TEST(Resynthesis, ToneEndpointsAreRoundedPerTerm)
{
    const SampleBlock approx = Rebuilt(HandFilled(10, {Tone}), 1);
    // The mean is 5. At j = 1 the term is 100 cos(pi / 320) = 99.995, rounded to 100; at j = 320
    // the cosine is -1, which gives 5 - 100 = -95.
    EXPECT_EQ(approx[1], 105);
    EXPECT_EQ(approx[320], -95);
}

// Analysis then rebuild, with and without ordering.
SampleBlock RoundTrip(const SampleBlock& source, int n, bool ordered)
{
    SpectrumTables t;
    AnalyzeHarmonics(source, t);
    // Without ordering the first n entries are harmonics 1 to n; with it they are the n strongest.
    if (ordered)
        OrderByAmplitude(t);
    return Rebuilt(t, n);
}

// A constant has just a mean, so whatever the analysis leaves in the other entries must round to 0
// in each term, in either order. The values include both ends of the 16-bit range, where the mean
// must come back without being clamped short.
TEST(RoundTrip, ConstantSignalsComeBackForEveryN)
{
    for (int value : {0, 1000, 32767, -32768})
        for (int n : {1, 2, 160, 319, 320})
            for (bool ordered : {false, true})
                EXPECT_EQ(RoundTrip(Constant(value), n, ordered), Constant(value))
                    << value << " N=" << n << (ordered ? " ordered" : "");
}

// A signal made of one harmonic comes back whole once that harmonic is among
// the N entries, and not at all before.
struct SingleHarmonicCase {
    const char* name;
    SampleBlock source;
    int n;
    bool ordered;
    bool comesBack;  // else silence
    friend void PrintTo(const SingleHarmonicCase& c, std::ostream* os) { *os << c.name; }
};

class SingleHarmonicRoundTrip : public ::testing::TestWithParam<SingleHarmonicCase> {};

TEST_P(SingleHarmonicRoundTrip, ComesBackOnlyWithItsOwnHarmonic)
{
    const SingleHarmonicCase& c = GetParam();
    EXPECT_EQ(RoundTrip(c.source, c.n, c.ordered), c.comesBack ? c.source : SampleBlock{});
}

// This is 1000 cos(pi j / 2), a period of four samples and so harmonic 640 / 4 = 160.
const SampleBlock QuarterRate = BlockOf([](int j) { return j % 4 == 2 ? -1000 : j % 4 == 0 ? 1000 : 0; });

// In harmonic order the signal is absent until n reaches its harmonic: 320 for the alternation,
// 160 for the quarter rate. Once ordered it stands first, so n = 1 is enough.
INSTANTIATE_TEST_SUITE_P(Cases, SingleHarmonicRoundTrip,
                         ::testing::Values(SingleHarmonicCase{"AlternationN1", Alternating(100), 1, false, false},
                                           SingleHarmonicCase{"AlternationN319", Alternating(100), 319, false, false},
                                           SingleHarmonicCase{"AlternationN320", Alternating(100), 320, false, true},
                                           SingleHarmonicCase{"AlternationOrderedN1", Alternating(100), 1, true, true},
                                           SingleHarmonicCase{"LoudAlternationN320", Alternating(20000), 320, false,
                                                              true},
                                           SingleHarmonicCase{"QuarterRateN159", QuarterRate, 159, false, false},
                                           SingleHarmonicCase{"QuarterRateN160", QuarterRate, 160, false, true},
                                           SingleHarmonicCase{"QuarterRateN320", QuarterRate, 320, false, true},
                                           SingleHarmonicCase{"QuarterRateOrderedN1", QuarterRate, 1, true, true}),
                         [](const auto& row) { return row.param.name; });

TEST(RoundTrip, ImpulseWithOneHarmonic)
{
    const SampleBlock approx = RoundTrip(BlockOf([](int j) { return j == 1 ? 320 : 0; }), 1, false);
    // The mean coefficient is 1, and its half rounds to 0. Harmonic 1 contributes cos(pi (j - 1) /
    // 320), which exceeds 0.5 while j - 1 < 106.67, hence j <= 107, and again from j = 535; it is
    // below -0.5 for j = 215 to 427. The cosine and sine parts must be added before rounding:
    // rounded apart, they would give 0 at j = 107.
    EXPECT_EQ(approx, BlockOf([](int j) { return j <= 107 || j >= 535 ? 1 : (j >= 215 && j <= 427) ? -1 : 0; }));
}

}  // namespace
