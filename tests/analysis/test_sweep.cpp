/*
 * Checks the error sweep, which answers for each N from 1 to 320 in two orders, against a full
 * rebuild made separately for each N. One Compute call takes the source and both tables; after it,
 * Rebuilt and Point are asked for each step and must equal the plain result exactly. The blocks
 * come from real analysis first, then from tables filled by hand, so agreement does not hinge on
 * well-formed spectra. The last tests tie zero error to an exact rebuild and check that steps out
 * of range are refused.
 */
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "analysis/analysis.h"
#include "test_support.h"

namespace {

using namespace analysis;
using testing_support::Alternating;
using testing_support::BlockOf;
using testing_support::Constant;
using testing_support::RandomBlock;

// The plain way to every point of the sweep: one full rebuild per N, the error
// summed position by position.
struct PlainPoint {
    SampleBlock rebuilt;
    double rms = 0.0;
    int maxError = 0;
};

PlainPoint PlainSweepPoint(const SampleBlock& source, const SpectrumTables& tables, int n)
{
    PlainPoint p;
    // The rebuild has to come first: the loop below reads its samples.
    Resynthesize(tables, n, p.rebuilt);
    std::int64_t squares = 0;
    for (int j = 1; j <= SampleCount; ++j) {
        // Widened before subtracting and squaring: a difference can reach 65535, whose square,
        // about 4.29e9, overflows a 32-bit int.
        const std::int64_t d = std::int64_t{source[j]} - p.rebuilt[j];
        squares += d * d;
        p.maxError = std::max<int>(p.maxError, static_cast<int>(std::llabs(d)));
    }
    // 640 such squares stay below 2.8e12, well under 2^53, so the conversion to double is exact
    // and only the division and the root round. That makes an exact comparison with the sweep
    // meaningful.
    p.rms = std::sqrt(static_cast<double>(squares) / 640.0);
    return p;
}

// Every N of both orders against the plain way, bit for bit and figure for
// figure: empty when all match, else the first that does not.
std::string SweepDiffersFromPlain(const SampleBlock& source, const SpectrumTables& byHarmonic,
                                  const SpectrumTables& byAmplitude)
{
    // A single Compute serves both orders and all 640 steps; the loops below only read from it.
    ErrorSweep sweep;
    sweep.Compute(source, byHarmonic, byAmplitude);
    for (Order order : BothOrders) {
        const SpectrumTables& tables = order == Order::ByAmplitude ? byAmplitude : byHarmonic;
        for (int n = 1; n <= HighestHarmonic; ++n) {
            const PlainPoint plain = PlainSweepPoint(source, tables, n);
            SampleBlock rebuilt = Constant(12345);  // nothing of it may survive
            sweep.Rebuilt(order, n, rebuilt);
            const SweepPoint& point = sweep.Point(order, n);
            // With max_digits10, two doubles that differ also print differently, so the message
            // never shows two equal figures.
            std::ostringstream where;
            where.precision(std::numeric_limits<double>::max_digits10);
            where << (order == Order::ByAmplitude ? "by amplitude, N=" : "by harmonic, N=") << n << ": ";
            if (rebuilt != plain.rebuilt)
                return where.str() + "the rebuilt samples differ";
            if (point.rms != plain.rms) {
                where << "rms " << point.rms << " instead of " << plain.rms;
                return where.str();
            }
            if (point.maxError != plain.maxError) {
                where << "largest error " << point.maxError << " instead of " << plain.maxError;
                return where.str();
            }
            // The sweep must report the table's own harmonic for entry n, which in hand-filled
            // tables need not be n.
            if (testing_support::Bits(point.harmonic) != testing_support::Bits(tables.Harmonic[n])) {
                where << "harmonic " << point.harmonic << " instead of " << tables.Harmonic[n];
                return where.str();
            }
        }
    }
    return {};
}

struct BlockCase {
    const char* name;
    std::function<SampleBlock()> make;
    friend void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }
};

SampleBlock Seeded(unsigned seed, int amplitude)
{
    std::mt19937 rng(seed);
    return RandomBlock(rng, amplitude);
}

class SweepOfBlock : public ::testing::TestWithParam<BlockCase> {};

TEST_P(SweepOfBlock, EveryNOfBothOrdersIsTheRebuild)
{
    const SampleBlock source = GetParam().make();
    SpectrumTables byHarmonic;
    AnalyzeHarmonics(source, byHarmonic);
    // Reordering works in place, so it is done on a copy and byHarmonic keeps its order.
    SpectrumTables byAmplitude = byHarmonic;
    OrderByAmplitude(byAmplitude);
    EXPECT_EQ(SweepDiffersFromPlain(source, byHarmonic, byAmplitude), "");
}

// The rows push samples to both ends of the 16-bit range, where a rebuilt sum may need clamping.
// TopAlternation changes sign at each position, a period of 2 in 640 samples, so it lives at
// harmonic 320, the last one. FullScaleSquare holds each level for 40 samples: j = 1..40 is 32767,
// j = 41..80 is -32768.
INSTANTIATE_TEST_SUITE_P(
    Blocks, SweepOfBlock,
    ::testing::Values(BlockCase{"Silence", [] { return Constant(0); }},
                      BlockCase{"TopConstant", [] { return Constant(32767); }},
                      BlockCase{"BottomConstant", [] { return Constant(-32768); }},
                      BlockCase{"TopAlternation", [] { return Alternating(32767); }},
                      BlockCase{"FullScaleSquare",
                                [] { return BlockOf([](int j) { return (j - 1) / 40 % 2 ? -32768 : 32767; }); }},
                      BlockCase{"Impulse", [] { return BlockOf([](int j) { return j == 321 ? 32767 : 0; }); }},
                      BlockCase{"RandomFullScale", [] { return Seeded(8, 32768); }},
                      BlockCase{"RandomQuiet", [] { return Seeded(77, 40); }}),
    [](const auto& row) { return std::string(row.param.name); });

// Tables no analysis makes: harmonics out of order or repeated, and a
// by-amplitude table that is no reordering of the other. Each entry must still
// rebuild as Resynthesize does. (Harmonics that are not whole numbers 0..320
// are refused alike: see test_resynthesis.)
TEST(SweepOfHandFilledTables, MatchesTheRebuildForAnyTables)
{
    std::mt19937 rng(320);
    std::uniform_real_distribution<float> coef(-3000.0f, 3000.0f);
    SpectrumTables byHarmonic;
    SpectrumTables byAmplitude;
    byHarmonic.CosCoef[0] = 1001.0f;
    byAmplitude.CosCoef[0] = -77.0f;
    // Both ends of the range, 0 and 320, are included along with harmonics that other entries
    // already use.
    const float oddHarmonics[] = {0.0f, 320.0f, 1.0f, 160.0f, 7.0f};
    for (int k = 1; k <= HighestHarmonic; ++k) {
        byHarmonic.Harmonic[k] = static_cast<float>(HighestHarmonic + 1 - k);  // reversed
        byHarmonic.CosCoef[k] = coef(rng);
        byHarmonic.SinCoef[k] = coef(rng);
    }
    // Entry 8 holds harmonic 313, so entries 7 and 8 now share it with different coefficients.
    byHarmonic.Harmonic[7] = byHarmonic.Harmonic[8];  // one harmonic twice
    byHarmonic.Harmonic[9] = 0.0f;
    for (int k = 1; k <= HighestHarmonic; ++k) {
        // k = 1 takes entry 320 and k = 320 takes entry 1, so the copy runs in rising harmonic
        // order apart from the altered entries.
        const int from = HighestHarmonic + 1 - k;  // byHarmonic reversed once more
        byAmplitude.Harmonic[k] = byHarmonic.Harmonic[from];
        byAmplitude.CosCoef[k] = byHarmonic.CosCoef[from];
        byAmplitude.SinCoef[k] = byHarmonic.SinCoef[from];
        if (k % 5 == 0)
            byAmplitude.CosCoef[k] = std::nextafter(byAmplitude.CosCoef[k], 0.0f);  // not the same entry
        // The division walks through the list: k = 11 picks index 1, harmonic 320, and k = 55
        // wraps to index 0, harmonic 0.
        if (k % 11 == 0)
            byAmplitude.Harmonic[k] = oddHarmonics[k / 11 % std::size(oddHarmonics)];
        // This changes byHarmonic while it is still being copied. Entry 13 is read at k = 308,
        // after its change, so both tables get the new value; entry 312 was read at k = 9, before
        // it, so there the tables differ. Moving this step out of the loop would lose that mix.
        if (k % 13 == 0)
            byHarmonic.Harmonic[k] = oddHarmonics[k / 13 % std::size(oddHarmonics)];
    }
    // An entry that adds nothing is still a step of its own, with its own point.
    byAmplitude.CosCoef[40] = byAmplitude.SinCoef[40] = 0.0f;
    byAmplitude.CosCoef[41] = 4e9f;  // beyond 32 bits: the term saturates there
    EXPECT_EQ(SweepDiffersFromPlain(Seeded(11, 20000), byHarmonic, byAmplitude), "");
}

// The smooth shapes come back exactly from all 320 sinusoids; the error
// figures must then say so, and say it only then.
TEST(SweepAtAllHarmonics, RmsIsZeroExactlyWhereTheBlockIsRebuilt)
{
    const SampleBlock blocks[] = {
        Constant(0),
        Constant(-32768),
        Constant(1234),
        Alternating(32767),
        BlockOf([](int j) { return static_cast<int>(std::lround(9000 * std::sin(j * 0.0589))); }),
        Seeded(3, 32768)};
    auto decomposition = std::make_unique<Decomposition>();
    int exact = 0;
    for (const SampleBlock& source : blocks) {
        // Decompose also fills the sweep, so no separate Compute is needed here.
        Decompose(source, *decomposition);
        for (Order order : BothOrders) {
            SampleBlock rebuilt;
            decomposition->sweep.Rebuilt(order, HighestHarmonic, rebuilt);
            const SweepPoint& point = decomposition->sweep.Point(order, HighestHarmonic);
            // Equality of two conditions tests both directions: a zero error for an inexact
            // rebuild fails, and so does a nonzero error for an exact one.
            EXPECT_EQ(point.rms == 0.0, rebuilt == source);
            EXPECT_EQ(point.maxError == 0, rebuilt == source);
            exact += rebuilt == source ? 1 : 0;
        }
    }
    // Four blocks in two orders. The sine and the random block may or may not come back exactly,
    // hence a lower bound and not an exact count.
    EXPECT_GE(exact, 2 * 4) << "the constant and alternating blocks come back exactly";
}

TEST(SweepSteps, OutsideOneTo320AreRefused)
{
    // Nothing is computed beforehand, so the range check must not depend on results being present.
    // The smallest int also catches a check that subtracts 1 before comparing, which would
    // overflow.
    ErrorSweep sweep;
    SampleBlock out;
    for (int n : {0, -1, HighestHarmonic + 1, std::numeric_limits<int>::min()}) {
        EXPECT_THROW(sweep.Point(Order::ByHarmonic, n), std::out_of_range) << n;
        EXPECT_THROW(sweep.Rebuilt(Order::ByAmplitude, n, out), std::out_of_range) << n;
    }
}

}  // namespace
