// The zoom of a harmonic axis and where a wave's spectrum opens: pure rules,
// checked on hand-made tables, on the core's own waves and against a plain
// transcription of the energy rule.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/decomposition.h"
#include "analysis/wave.h"
#include "document/harmonic_span.h"

namespace {

using document::HarmonicSpan;

// Tables with the given power at each harmonic, entries in the order given.
analysis::SpectrumTables TablesWith(const std::vector<std::pair<int, float>>& powers)
{
    analysis::SpectrumTables tables;
    for (std::size_t i = 0; i < powers.size(); ++i) {
        tables.Harmonic[i + 1] = static_cast<float>(powers[i].first);
        tables.Power[i + 1] = powers[i].second;
    }
    return tables;
}

// The rule written out plainly: add the powers harmonic by harmonic until the share is reached.
int PlainReach(const analysis::SpectrumTables& tables, double share)
{
    double total = 0.0;
    for (int entry = 1; entry <= analysis::HighestHarmonic; ++entry)
        total += tables.Power[static_cast<std::size_t>(entry)];
    if (total == 0.0)
        return 0;
    double sum = 0.0;
    for (int h = 1; h <= analysis::HighestHarmonic; ++h) {
        for (int entry = 1; entry <= analysis::HighestHarmonic; ++entry)
            if (tables.Harmonic[static_cast<std::size_t>(entry)] == static_cast<float>(h))
                sum += tables.Power[static_cast<std::size_t>(entry)];
        if (sum >= share * total)
            return h;
    }
    return analysis::HighestHarmonic;
}

std::unique_ptr<analysis::Decomposition> WaveParts(analysis::WaveShape shape, double cycles)
{
    analysis::WaveParameters wave;
    wave.shape = shape;
    wave.cycles = cycles;
    auto parts = std::make_unique<analysis::Decomposition>();
    analysis::Decompose(analysis::MakeWave(wave), *parts);
    return parts;
}

TEST(EnergyReach, CountsHarmonicsInAnyOrderOfEntries)
{
    // 50 + 30 + 15 + 5 = 100, the entries loudest first as the amplitude order has them.
    const analysis::SpectrumTables tables = TablesWith({{1, 50.0f}, {3, 30.0f}, {5, 15.0f}, {7, 5.0f}});
    const analysis::SpectrumTables shuffled = TablesWith({{7, 5.0f}, {1, 50.0f}, {5, 15.0f}, {3, 30.0f}});
    struct Case {
        double share;
        int reach;
    };
    for (const Case c : {Case{0.5, 1}, Case{0.51, 3}, Case{0.8, 3}, Case{0.9, 5}, Case{0.96, 7}, Case{1.0, 7}}) {
        EXPECT_EQ(document::EnergyReach(tables, c.share), c.reach) << c.share;
        EXPECT_EQ(document::EnergyReach(shuffled, c.share), c.reach) << c.share;
    }
    EXPECT_EQ(document::EnergyReach(analysis::SpectrumTables{}), 0);
    // The mean term holds no harmonic: a constant signal has nowhere to zoom.
    analysis::SpectrumTables constant;
    constant.Power[0] = 1000.0f;
    EXPECT_EQ(document::EnergyReach(constant), 0);
    EXPECT_EQ(document::OpeningSpan(constant), document::AllHarmonics);
}

TEST(EnergyReach, AgreesWithThePlainRuleOnTheCoresWaves)
{
    for (const analysis::WaveShape shape : analysis::AllWaveShapes)
        for (const double cycles : {1.0, 4.0, 7.5, 40.0})
            for (const analysis::Order order : analysis::BothOrders) {
                const auto parts = WaveParts(shape, cycles);
                const analysis::SpectrumTables& tables = parts->Tables(order);
                for (const double share : {0.5, document::OpeningShare, 0.999})
                    EXPECT_EQ(document::EnergyReach(tables, share), PlainReach(tables, share))
                        << analysis::WaveName(shape) << " " << cycles << " " << share;
            }
}

TEST(OpeningSpan, AWaveOfOneCycleOpensOnTheFirstSixteen)
{
    for (const analysis::WaveShape shape : {analysis::WaveShape::Sine, analysis::WaveShape::Square,
                                            analysis::WaveShape::Sawtooth, analysis::WaveShape::Triangle})
        EXPECT_EQ(document::OpeningSpan(WaveParts(shape, 1.0)->byHarmonic), document::FirstSixteen)
            << analysis::WaveName(shape);
    // Four cycles of a square: harmonics 4, 12, 20... up to a multiple of 16 past its reach.
    const auto square = WaveParts(analysis::WaveShape::Square, 4.0);
    const int reach = document::EnergyReach(square->byHarmonic);
    EXPECT_GT(reach, 16);
    const HarmonicSpan span = document::OpeningSpan(square->byAmplitude);
    EXPECT_EQ(span.first, 1);
    EXPECT_EQ(span.last % 16, 0);
    EXPECT_GE(span.last, reach);
    EXPECT_LT(span.last - 16, reach);
    // A sine of 310 cycles: the axis goes to its end.
    EXPECT_EQ(document::OpeningSpan(WaveParts(analysis::WaveShape::Sine, 310.0)->byHarmonic), document::AllHarmonics);
}

TEST(HarmonicSpan, Between)
{
    struct Case {
        int a, b;
        HarmonicSpan want;
    };
    for (const Case c : {Case{3, 10, {3, 10}}, Case{10, 3, {3, 10}}, Case{5, 5, {4, 6}}, Case{5, 6, {4, 6}},
                         Case{0, 400, {1, 320}}, Case{320, 320, {318, 320}}, Case{1, 1, {1, 3}}, Case{-7, 2, {1, 3}}})
        EXPECT_EQ(document::SpanBetween(c.a, c.b), c.want) << c.a << ".." << c.b;
}

TEST(HarmonicSpan, ZoomKeepsTheAnchorInPlace)
{
    struct Case {
        HarmonicSpan span;
        double anchor;
        int steps;
        HarmonicSpan want;
    };
    for (const Case c : {
             Case{document::AllHarmonics, 0.5, 1, {1, 256}},     // the left edge stays
             Case{document::AllHarmonics, 320.5, 1, {65, 320}},  // the right edge stays
             Case{document::AllHarmonics, 160.5, 1, {33, 288}},  // the middle stays
             Case{document::AllHarmonics, 100.0, -1, document::AllHarmonics},
             Case{{1, 16}, 0.5, -1, {1, 20}},
             Case{{1, 16}, 8.5, 2, {4, 13}},
             Case{{1, 3}, 2.0, 5, {1, 3}},       // no closer than FewestShown
             Case{{10, 13}, 11.5, 1, {11, 13}},  // four to three, the middle rounding up
             Case{{300, 320}, 310.0, -3, {280, 320}},
         })
        EXPECT_EQ(document::ZoomSpan(c.span, c.anchor, c.steps), c.want)
            << c.span.first << ".." << c.span.last << " at " << c.anchor << " by " << c.steps;

    // Wherever the pointer is, the harmonic under it stays within a harmonic of its place.
    for (const HarmonicSpan span : {HarmonicSpan{1, 320}, HarmonicSpan{40, 200}, HarmonicSpan{5, 30}})
        for (const double anchor : {span.first - 0.5 + span.Count() * 0.3, span.first - 0.5 + span.Count() * 0.7})
            for (const int steps : {1, 3, -1}) {
                const HarmonicSpan zoomed = document::ZoomSpan(span, anchor, steps);
                if (zoomed.first == 1 || zoomed.last == analysis::HighestHarmonic)
                    continue;  // an end held it back
                const double before = (anchor - (span.first - 0.5)) / span.Count();
                const double after = (anchor - (zoomed.first - 0.5)) / zoomed.Count();
                EXPECT_NEAR(after, before, 1.0 / zoomed.Count()) << span.first << ".." << span.last << " " << steps;
            }
}

TEST(HarmonicSpan, Holding)
{
    EXPECT_EQ(document::SpanHolding({1, 16}, 9), (HarmonicSpan{1, 16}));
    EXPECT_EQ(document::SpanHolding({1, 16}, 20), (HarmonicSpan{5, 20}));
    EXPECT_EQ(document::SpanHolding({40, 55}, 3), (HarmonicSpan{3, 18}));
    EXPECT_EQ(document::SpanHolding({300, 319}, 320), (HarmonicSpan{301, 320}));
}

}  // namespace
