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

TEST(ExtendedConstants, HaveTheirExactBytes)
{
    const unsigned char factor[10] = {0xCD, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xF6, 0x3F};
    const unsigned char pi[10] = {0x35, 0xC2, 0x68, 0x21, 0xA2, 0xDA, 0x0F, 0xC9, 0x00, 0x40};
    EXPECT_EQ(std::memcmp(&Factor, factor, 10), 0);
    EXPECT_EQ(std::memcmp(&Pi, pi, 10), 0);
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
    for (int i = 1; i <= 320; ++i) {
        EXPECT_LT(std::abs(t.CosCoef[i]), 1e-5f) << i;
        EXPECT_LT(std::abs(t.SinCoef[i]), 1e-5f) << i;
    }
}

// The 32-bit accumulator is rounded at each of the 640 steps.
TEST(HarmonicAnalysis, MeanTermCarriesEveryAccumulatorRounding)
{
    struct Case { int sample; std::uint32_t cosBits; };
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
            EXPECT_NEAR(t.Power[i], 1.0f, 1.2e-7f) << i;
        }
    }
    EXPECT_LT(std::abs(t.CosCoef[160]), 1e-15f);
    EXPECT_LT(std::abs(t.SinCoef[320]), 1e-15f);
}

TEST(HarmonicAnalysis, PureToneHasItsAmplitudeAtItsHarmonic)
{
    const SpectrumTables cosine = Analyzed(BlockOf(
        [](int j) { return static_cast<int>(std::lround(10000 * std::cos(5 * j * std::numbers::pi / 320))); }));
    EXPECT_EQ(cosine.CosCoef[5], 10000.0439453125f);
    EXPECT_EQ(cosine.Power[5], 100000880.0f);
    for (int i = 0; i <= 320; ++i) {
        if (i == 5)
            continue;
        EXPECT_LT(std::abs(cosine.CosCoef[i]), 0.14f) << i;
        EXPECT_LT(std::abs(cosine.SinCoef[i]), 0.14f) << i;
    }

    const SpectrumTables sine = Analyzed(BlockOf(
        [](int j) { return static_cast<int>(std::lround(10000 * std::sin(7 * j * std::numbers::pi / 320))); }));
    EXPECT_EQ(sine.SinCoef[7], 10000.0224609375f);
    EXPECT_EQ(sine.Power[7], 100000448.0f);
}

TEST(HarmonicAnalysis, OverwritesEarlierContentAndLeavesTheRestZero)
{
    const SampleBlock block = BlockOf([](int j) { return (j * 7919) % 2001 - 1000; });
    SpectrumTables dirty;
    dirty.CosCoef.fill(3.0f);
    dirty.Power.fill(9.0f);
    dirty.Harmonic.fill(77.0f);
    AnalyzeHarmonics(block, dirty);
    SpectrumTables clean = Analyzed(block);
    for (int e = 0; e <= 320; ++e)
        ASSERT_TRUE(Bits(dirty.CosCoef[e]) == Bits(clean.CosCoef[e]) && Bits(dirty.Power[e]) == Bits(clean.Power[e]) &&
                    dirty.Harmonic[e] == e)
            << e;
    EXPECT_EQ(clean.CosCoef[321], 0.0f);
    EXPECT_EQ(clean.Harmonic[6400], 0.0f);
}

}  // namespace
