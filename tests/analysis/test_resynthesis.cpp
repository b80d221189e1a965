#include <cmath>
#include <functional>
#include <numbers>

#include <gtest/gtest.h>

#include "analysis/analysis.h"
#include "test_support.h"

namespace {

using namespace analysis;
using testing_support::Alternating;
using testing_support::BlockOf;
using testing_support::Constant;

struct Entry {
    int index;
    float cosCoef;
    float sinCoef;
    float harmonic;
};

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

class HandFilledTables : public ::testing::TestWithParam<HandCase> {};

TEST_P(HandFilledTables, RebuildsTermByTerm)
{
    EXPECT_EQ(Rebuilt(GetParam().tables, GetParam().n), BlockOf(GetParam().expected));
}

const Entry Tone{1, 100.0f, 0.0f, 1.0f};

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
        HandCase{"EachTermRoundedAlone", HandFilled(0, {{1, 0.4f, 0, 1}, {2, 0.4f, 0, 2}}), 2,
                 [](int) { return 0; }},
        HandCase{"AlternationTiesToEven", HandFilled(0, {{1, 2.5f, 0, 320}}), 1,
                 [](int j) { return j % 2 ? -2 : 2; }},
        HandCase{"AlternationTiesToEvenUp", HandFilled(0, {{1, 3.5f, 0, 320}}), 1,
                 [](int j) { return j % 2 ? -4 : 4; }},
        HandCase{"LoudSumSaturates", HandFilled(0, {{1, 40000, 0, 320}}), 1,
                 [](int j) { return j % 2 ? -32768 : 32767; }},
        HandCase{"SineAtQuarterRate", HandFilled(0, {{1, 0, 100, 160}}), 1,
                 [](int j) { return (j % 4 == 1) ? 100 : (j % 4 == 3) ? -100 : 0; }},
        HandCase{"EntriesBeyond320AddNothing", HandFilled(10, {Tone}), 330,
                 [](int j) { return 5 + static_cast<int>(std::lrint(100 * std::cos(j * std::numbers::pi / 320))); }},
        HandCase{"EntryOrderNotHarmonicOrder", HandFilled(0, {{1, 0, 100, 160}, {2, 40000, 0, 320}}), 1,
                 [](int j) { return (j % 4 == 1) ? 100 : (j % 4 == 3) ? -100 : 0; }}),
    [](const auto& info) { return info.param.name; });

TEST(Resynthesis, ToneEndpointsAreRoundedPerTerm)
{
    const SampleBlock approx = Rebuilt(HandFilled(10, {Tone}), 1);
    EXPECT_EQ(approx[1], 105);
    EXPECT_EQ(approx[320], -95);
}

// Analysis then rebuild, with and without ordering.
SampleBlock RoundTrip(const SampleBlock& source, int n, bool ordered)
{
    SpectrumTables t;
    AnalyzeHarmonics(source, t);
    if (ordered)
        OrderByAmplitude(t);
    return Rebuilt(t, n);
}

TEST(RoundTrip, ConstantSignalsComeBackForEveryN)
{
    for (int value : {0, 1000, 32767, -32768})
        for (int n : {1, 2, 160, 319, 320})
            for (bool ordered : {false, true})
                EXPECT_EQ(RoundTrip(Constant(value), n, ordered), Constant(value))
                    << value << " N=" << n << (ordered ? " ordered" : "");
}

TEST(RoundTrip, AlternationComesBackOnlyWithItsOwnHarmonic)
{
    const SampleBlock source = Alternating(100);
    EXPECT_EQ(RoundTrip(source, 1, false), SampleBlock{});
    EXPECT_EQ(RoundTrip(source, 319, false), SampleBlock{});
    EXPECT_EQ(RoundTrip(source, 320, false), source);
    EXPECT_EQ(RoundTrip(source, 1, true), source);
    EXPECT_EQ(RoundTrip(Alternating(20000), 320, false), Alternating(20000));
}

TEST(RoundTrip, QuarterRateToneNeedsHarmonic160)
{
    const SampleBlock source = BlockOf([](int j) { return j % 4 == 2 ? -1000 : j % 4 == 0 ? 1000 : 0; });
    EXPECT_EQ(RoundTrip(source, 159, false), SampleBlock{});
    EXPECT_EQ(RoundTrip(source, 160, false), source);
    EXPECT_EQ(RoundTrip(source, 320, false), source);
    EXPECT_EQ(RoundTrip(source, 1, true), source);
}

TEST(RoundTrip, ImpulseWithOneHarmonic)
{
    const SampleBlock approx = RoundTrip(BlockOf([](int j) { return j == 1 ? 320 : 0; }), 1, false);
    EXPECT_EQ(approx, BlockOf([](int j) { return j <= 107 || j >= 535 ? 1 : (j >= 215 && j <= 427) ? -1 : 0; }));
}

}  // namespace
