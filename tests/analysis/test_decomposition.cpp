/*
 * Checks the one-shot path from samples to rebuilt block, and the decomposition that keeps both
 * tables and a sweep, against plain reference code and against each other. Seeded random blocks go
 * through the library and through the reference's analysis, optional ordering and resynthesis, and
 * tables and samples must agree exactly. The one-shot path, once held to the reference, then
 * serves as the yardstick for the sweep's rebuilt blocks.
 */
#include <memory>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "analysis/analysis.h"
#include "reference.h"
#include "test_support.h"

namespace {

using namespace analysis;
using testing_support::Alternating;
using testing_support::Constant;
using testing_support::RandomBlock;
using testing_support::SameBits;

// The engine is local and starts from the seed, so a block doesn't depend on which tests ran
// before.
SampleBlock Seeded(unsigned seed, int amplitude)
{
    std::mt19937 rng(seed);
    return RandomBlock(rng, amplitude);
}

struct RebuildCase {
    Order order;
    int n;
};

class OneRebuild : public ::testing::TestWithParam<RebuildCase> {};

// The one sequence against the plain transcriptions of its three steps.
TEST_P(OneRebuild, IsAnalysisOrderingAndRebuildOfTheReference)
{
    const auto [order, n] = GetParam();
    // N doubles as the seed: both orders at N=1 get the same block, while N=7 gets another.
    const SampleBlock source = Seeded(static_cast<unsigned>(n), 32768);
    SpectrumTables tables;
    // Starts from a recognisable filling, so a sample the rebuild failed to write would show up
    // against the expected block.
    SampleBlock approx = Constant(12345);
    AnalyzeOrderRebuild(source, order, n, tables, approx);

    SpectrumTables expectedTables;
    reference::Analyze(source, expectedTables);
    if (order == Order::ByAmplitude)
        reference::Order(expectedTables);
    SampleBlock expected;
    reference::Resynthesize(expectedTables, n, expected);
    EXPECT_TRUE(SameBits(tables, expectedTables));
    EXPECT_EQ(approx, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, OneRebuild,
                         ::testing::Values(RebuildCase{Order::ByHarmonic, 1}, RebuildCase{Order::ByHarmonic, 320},
                                           RebuildCase{Order::ByAmplitude, 1}, RebuildCase{Order::ByAmplitude, 7},
                                           RebuildCase{Order::ByAmplitude, 320}),
                         [](const auto& row) {
                             // Gives names such as ByAmplitude7; order and N together keep them
                             // unique, which GoogleTest requires within a suite.
                             return std::string(row.param.order == Order::ByAmplitude ? "ByAmplitude" : "ByHarmonic") +
                                    std::to_string(row.param.n);
                         });

TEST(Decompose, FillsBothTablesAndTheSweepOfTheSource)
{
    const SampleBlock source = Seeded(99, 20000);
    auto d = std::make_unique<Decomposition>();
    Decompose(source, *d);

    SpectrumTables expected;
    reference::Analyze(source, expected);
    EXPECT_TRUE(SameBits(d->byHarmonic, expected));
    // Orders the expected tables in place, so the harmonic comparison has to come before this.
    reference::Order(expected);
    EXPECT_TRUE(SameBits(d->byAmplitude, expected));
    EXPECT_EQ(d->source, source);
    EXPECT_TRUE(SameBits(d->Tables(Order::ByAmplitude), d->byAmplitude));
    EXPECT_TRUE(SameBits(d->Tables(Order::ByHarmonic), d->byHarmonic));

    for (Order order : BothOrders)
        for (int n : {1, 2, 160, 320}) {
            SampleBlock fromSweep, rebuilt;
            d->sweep.Rebuilt(order, n, fromSweep);
            // From here the expected tables are only scratch output, overwritten on each pass.
            AnalyzeOrderRebuild(source, order, n, expected, rebuilt);
            EXPECT_EQ(fromSweep, rebuilt) << "N=" << n;
        }
}

// A second decomposition into the same object replaces everything of the
// first, also when its source is the object's own.
TEST(Decompose, AgainReplacesTheFormerResult)
{
    const SampleBlock first = Alternating(32767);
    const SampleBlock second = Seeded(4, 9000);
    auto fresh = std::make_unique<Decomposition>();
    Decompose(second, *fresh);

    auto reused = std::make_unique<Decomposition>();
    Decompose(first, *reused);
    // The argument now aliases the member that the call also fills; the samples must survive that,
    // as the first check below confirms.
    reused->source = second;
    Decompose(reused->source, *reused);

    EXPECT_EQ(reused->source, second);
    EXPECT_TRUE(SameBits(reused->byHarmonic, fresh->byHarmonic));
    EXPECT_TRUE(SameBits(reused->byAmplitude, fresh->byAmplitude));
    for (Order order : BothOrders)
        for (int n = 1; n <= HighestHarmonic; ++n) {
            SampleBlock a, b;
            reused->sweep.Rebuilt(order, n, a);
            fresh->sweep.Rebuilt(order, n, b);
            ASSERT_EQ(a, b) << "N=" << n;
            ASSERT_EQ(reused->sweep.Point(order, n).rms, fresh->sweep.Point(order, n).rms);
            ASSERT_EQ(reused->sweep.Point(order, n).maxError, fresh->sweep.Point(order, n).maxError);
        }
}

}  // namespace
