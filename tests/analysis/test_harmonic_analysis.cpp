#include <cmath>
#include <cstring>
#include <numbers>

#include <gtest/gtest.h>

#include "analysis/analysis.h"
#include "test_support.h"

namespace {

using namespace analysis;
using testing_support::Alternating;
using testing_support::Bits;
using testing_support::BlockOf;
using testing_support::Constant;

SpectrumTables Analyzed(const SampleBlock& block)
{
    SpectrumTables tables;
    AnalyzeHarmonics(block, tables);
    return tables;
}

TEST(ExtendedConstants, AreTheExtendedNearestToOneOver320AndPi)
{
#if defined(HARMONICS_TEST_HAS_X87)
    EXPECT_EQ(testing_support::BitsOf(0xc.cccccccccccccccdp-12L), FactorBits);
    EXPECT_EQ(testing_support::BitsOf(0xc.90fdaa22168c235p-2L), PiBits);
    // Nearest: one unit either way is further from the exact value.
    EXPECT_EQ(testing_support::BitsOf(1.0L / 320), FactorBits);
#else
    GTEST_SKIP() << "needs the x87 format to compare with";
#endif
}

TEST(HarmonicAnalysis, SilenceGivesZeroCoefficientsInHarmonicOrder)
{
    const SpectrumTables t = Analyzed(SampleBlock{});
    for (int i = 0; i <= 320; ++i) {
        EXPECT_EQ(Bits(t.CosCoef[i]) | Bits(t.SinCoef[i]) | Bits(t.Power[i]), 0u) << i;
        EXPECT_EQ(t.Harmonic[i], static_cast<float>(i));
    }
}

TEST(HarmonicAnalysis, ConstantSignalLandsInTheMeanTerm)
{
    const SpectrumTables t = Analyzed(Constant(100));
    EXPECT_EQ(t.CosCoef[0], 200.0f);
    EXPECT_EQ(t.SinCoef[0], 0.0f);
    EXPECT_EQ(t.Power[0], 40000.0f);
    EXPECT_EQ(t.CosCoef[320], 0.0f);
    // A constant cancels over whole periods; only the accumulator's float
    // roundings can be left over: its partial sums stay below 64, where a
    // float step is at most 4e-6, so the few steps left stay under 1e-5.
    for (int i = 1; i <= 320; ++i) {
        EXPECT_LT(std::abs(t.CosCoef[i]), 1e-5f) << i;
        EXPECT_LT(std::abs(t.SinCoef[i]), 1e-5f) << i;
    }
}

// The 32-bit accumulator is rounded at each of the 640 steps.
TEST(HarmonicAnalysis, MeanTermCarriesEveryAccumulatorRounding)
{
    struct Case {
        int sample;
        std::uint32_t cosBits;
    };
    for (const Case c : {Case{1, 0x3FFFFF96u}, Case{32767, 0x477FFE69u}, Case{-32768, 0xC77FFF96u}})
        EXPECT_EQ(Bits(Analyzed(Constant(c.sample)).CosCoef[0]), c.cosBits) << c.sample;
    EXPECT_EQ(Bits(Analyzed(Constant(1)).Power[0]), 0x407FFF2Cu);
}

// The alternation comes out at its amplitude, like any other harmonic.
TEST(HarmonicAnalysis, AlternationIsNotDoubled)
{
    const SpectrumTables t = Analyzed(Alternating(10000));
    EXPECT_EQ(t.CosCoef[320], 10000.0f);
    EXPECT_EQ(t.Power[320], 100000000.0f);
    EXPECT_EQ(t.CosCoef[0], 0.0f);
    // sin(j * Pi) is not quite 0 with Pi rounded to 64 bits: about 1e-19 * j.
    EXPECT_LT(std::abs(t.SinCoef[320]), 1e-8f);
}

TEST(HarmonicAnalysis, ImpulseAtPositionOneGivesTheBasisValues)
{
    const SpectrumTables t = Analyzed(BlockOf([](int j) { return j == 1 ? 320 : 0; }));
    for (int i = 0; i <= 320; ++i) {
        const float scale = i == 320 ? 0.5f : 1.0f;
        const double angle = i * std::numbers::pi / 320;
        if (i != 160) {
            EXPECT_EQ(t.CosCoef[i], static_cast<float>(std::cos(angle)) * scale) << i;
        }
        if (i != 320) {
            EXPECT_EQ(t.SinCoef[i], static_cast<float>(std::sin(angle))) << i;
            // cos^2 + sin^2 of two floats, rounded: within one float step of 1.
            EXPECT_NEAR(t.Power[i], 1.0f, 1.2e-7f) << i;
        }
    }
    // cos of an angle a rounding away from pi/2: of the order of 1e-19.
    EXPECT_LT(std::abs(t.CosCoef[160]), 1e-15f);
    EXPECT_LT(std::abs(t.SinCoef[320]), 1e-15f);
}

struct ToneCase {
    const char* name;
    int harmonic;
    bool sine;          // else cosine
    float coefficient;  // in SinCoef for a sine, CosCoef for a cosine
    float power;
    friend void PrintTo(const ToneCase& c, std::ostream* os) { *os << c.name; }
};

class PureTone : public ::testing::TestWithParam<ToneCase> {};

// 10000 * cos or sin of the harmonic's angle, rounded to whole samples.
TEST_P(PureTone, HasItsAmplitudeAtItsHarmonic)
{
    const ToneCase& c = GetParam();
    const SpectrumTables t = Analyzed(BlockOf([&c](int j) {
        const double angle = c.harmonic * j * std::numbers::pi / 320;
        return static_cast<int>(std::lround(10000 * (c.sine ? std::sin(angle) : std::cos(angle))));
    }));
    EXPECT_EQ(c.sine ? t.SinCoef[c.harmonic] : t.CosCoef[c.harmonic], c.coefficient);
    EXPECT_EQ(t.Power[c.harmonic], c.power);
    // Rounding each sample to a whole number adds up to 0.5 of noise, which
    // spreads over the other harmonics: 640 * 0.5 / 320 = 1 at the very most,
    // under 0.14 for these tones.
    for (int i = 0; i <= 320; ++i) {
        if (i == c.harmonic)
            continue;
        EXPECT_LT(std::abs(t.CosCoef[i]), 0.14f) << i;
        EXPECT_LT(std::abs(t.SinCoef[i]), 0.14f) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Tones, PureTone,
                         ::testing::Values(ToneCase{"Cosine5", 5, false, 10000.0439453125f, 100000880.0f},
                                           ToneCase{"Sine7", 7, true, 10000.0224609375f, 100000448.0f}),
                         [](const auto& row) { return row.param.name; });

// Every column of entries 0..320 is replaced whatever it held; the entries past
// 320 are not written at all.
TEST(HarmonicAnalysis, OverwritesEntries0To320AndNothingElse)
{
    const SampleBlock block = BlockOf([](int j) { return (j * 7919) % 2001 - 1000; });
    SpectrumTables dirty;
    dirty.CosCoef.fill(3.0f);
    dirty.SinCoef.fill(-5.0f);
    dirty.Power.fill(9.0f);
    dirty.Harmonic.fill(77.0f);
    AnalyzeHarmonics(block, dirty);
    const SpectrumTables clean = Analyzed(block);
    for (int e = 0; e <= HighestHarmonic; ++e) {
        ASSERT_EQ(Bits(dirty.CosCoef[e]), Bits(clean.CosCoef[e])) << e;
        ASSERT_EQ(Bits(dirty.SinCoef[e]), Bits(clean.SinCoef[e])) << e;
        ASSERT_EQ(Bits(dirty.Power[e]), Bits(clean.Power[e])) << e;
        ASSERT_EQ(Bits(dirty.Harmonic[e]), Bits(clean.Harmonic[e])) << e;
    }
    for (std::size_t e = HarmonicCount; e < TableSize; ++e) {
        ASSERT_EQ(dirty.CosCoef[e], 3.0f) << e;
        ASSERT_EQ(dirty.SinCoef[e], -5.0f) << e;
        ASSERT_EQ(dirty.Power[e], 9.0f) << e;
        ASSERT_EQ(dirty.Harmonic[e], 77.0f) << e;
    }
}

}  // namespace
