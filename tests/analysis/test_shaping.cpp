#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/analysis.h"
#include "reference.h"
#include "test_support.h"
#include "tests/support/sanitized.h"

namespace {

using namespace analysis;
using testing_support::Bits;
using testing_support::SameBits;

SampleBlock Seeded(unsigned seed, int amplitude)
{
    std::mt19937 rng(seed);
    return testing_support::RandomBlock(rng, amplitude);
}

// tables with every entry the switches leave out emptied: C = S = P = 0 where
// the harmonic is left out, the mean term included.
SpectrumTables Emptied(SpectrumTables tables, const Switches& switches)
{
    for (int k = 0; k <= HighestHarmonic; ++k) {
        const int h = k == 0 ? 0 : static_cast<int>(tables.Harmonic[k]);
        if (!switches.Uses(h))
            tables.CosCoef[k] = tables.SinCoef[k] = tables.Power[k] = 0.0f;
    }
    return tables;
}

// Every N of both orders of a shaped decomposition against Resynthesize of
// the emptied tables (with N = 320 under a solo), and the error against the
// source's own samples. Empty when all agree.
std::string CompareWithEmptiedTables(const Decomposition& d)
{
    const Switches& switches = d.shaping.switches;
    for (Order order : BothOrders) {
        const SpectrumTables emptied = Emptied(d.Tables(order), switches);
        for (int n = 1; n <= HighestHarmonic; ++n) {
            SampleBlock expected;
            Resynthesize(emptied, switches.soloed.any() ? HighestHarmonic : n, expected);
            SampleBlock rebuilt;
            d.sweep.Rebuilt(order, n, rebuilt);
            std::int64_t squares = 0;
            int largest = 0;
            for (int j = 1; j <= SampleCount; ++j) {
                const int e = std::abs(d.source[j] - expected[j]);
                squares += std::int64_t{e} * e;
                largest = std::max(largest, e);
            }
            const SweepPoint& point = d.sweep.Point(order, n);
            std::ostringstream where;
            where << (order == Order::ByAmplitude ? "by amplitude" : "by harmonic") << ", N = " << n << ": ";
            if (rebuilt != expected)
                return where.str() + "the rebuild differs";
            if (point.rms != std::sqrt(static_cast<double>(squares) / SampleCount) || point.maxError != largest)
                return where.str() + "the error differs";
            if (Bits(point.harmonic) != Bits(d.Tables(order).Harmonic[n]))
                return where.str() + "the harmonic added differs";
        }
    }
    return {};
}

Switches Muting(std::initializer_list<int> muted, std::initializer_list<int> soloed = {})
{
    Switches s;
    for (int h : muted)
        s.muted.set(h);
    for (int h : soloed)
        s.soloed.set(h);
    return s;
}

Switches OddSolo()
{
    Switches s;
    s.soloed.set(0);
    for (int h = 1; h <= HighestHarmonic; h += 2)
        s.soloed.set(h);
    return s;
}

struct SwitchCase {
    const char* name;
    std::function<Switches()> make;
    friend void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }
};

const SwitchCase SwitchCases[] = {
    {"none", [] { return Switches{}; }},
    {"mute_mean", [] { return Muting({0}); }},
    {"mute_some",
     [] {
         return Muting({1, 3, 4, 57, 320});
     }},
    {"mute_all",
     [] {
         Switches s;
         s.muted.set();
         return s;
     }},
    {"solo_one", [] { return Muting({}, {5}); }},
    {"solo_mean_and_odd", OddSolo},
    {"solo_and_mute_same",
     [] {
         return Muting({7, 9}, {0, 7, 8});
     }},
};

struct ShapeCase {
    const char* name;
    std::function<SampleBlock()> source;
};

const ShapeCase Sources[] = {
    {"random", [] { return Seeded(15, 32768); }},
    {"square", [] { return MakeWave(WaveParameters{}); }},
    {"sawtooth",
     [] {
         return MakeWave({WaveShape::Sawtooth, 3.3, 32767, 10, 0.5, 1});
     }},
};

class SwitchedSweep : public testing::TestWithParam<SwitchCase> {};

TEST_P(SwitchedSweep, IsTheRebuildOfTheTablesWithThoseEntriesEmptied)
{
    auto d = std::make_unique<Decomposition>();
    // Every N of both orders, some 7 s of CPU a source sanitized: that build takes the random block alone.
    const std::span<const ShapeCase> sources(Sources, fixtures::SizedForBuild(std::size(Sources), std::size_t{1}));
    for (const ShapeCase& source : sources) {
        Shaping shaping;
        shaping.switches = GetParam().make();
        Decompose(source.source(), shaping, *d);
        EXPECT_EQ(CompareWithEmptiedTables(*d), "") << source.name;
    }
}

// A few N against the plain transcription, which skips left-out entries
// instead of emptying them.
TEST_P(SwitchedSweep, MatchesTheReferenceRebuild)
{
    auto d = std::make_unique<Decomposition>();
    Shaping shaping;
    shaping.switches = GetParam().make();
    Decompose(Seeded(16, 30000), shaping, *d);
    for (Order order : BothOrders)
        for (int n : {1, 2, 40, HighestHarmonic}) {
            SampleBlock expected;
            reference::SwitchedResynthesize(d->Tables(order), n, shaping.switches, expected);
            SampleBlock rebuilt;
            d->sweep.Rebuilt(order, n, rebuilt);
            EXPECT_EQ(rebuilt, expected) << "N = " << n;
        }
}

// Switching moves nothing: the tables are those without switches, bit for bit.
TEST_P(SwitchedSweep, LeavesTheTablesAndTheirOrderAlone)
{
    const SampleBlock source = Seeded(17, 32768);
    auto plain = std::make_unique<Decomposition>();
    Decompose(source, *plain);
    auto switched = std::make_unique<Decomposition>();
    Shaping shaping;
    shaping.switches = GetParam().make();
    Decompose(source, shaping, *switched);
    EXPECT_TRUE(SameBits(switched->byHarmonic, plain->byHarmonic));
    EXPECT_TRUE(SameBits(switched->byAmplitude, plain->byAmplitude));
}

INSTANTIATE_TEST_SUITE_P(Switches, SwitchedSweep, testing::ValuesIn(SwitchCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The square wave's even harmonics are zero in exact arithmetic; soloing the
// mean and the odd ones must give, for every N, what all 320 give.
TEST(SwitchedSweep, OddSoloOfASquareIsItsFullRebuild)
{
    auto d = std::make_unique<Decomposition>();
    Shaping shaping;
    shaping.switches = OddSolo();
    Decompose(MakeWave(WaveParameters{}), shaping, *d);
    SampleBlock first, last;
    d->sweep.Rebuilt(Order::ByHarmonic, 1, first);
    d->sweep.Rebuilt(Order::ByAmplitude, HighestHarmonic, last);
    EXPECT_EQ(first, last);
    EXPECT_EQ(d->sweep.Point(Order::ByHarmonic, 1).rms, d->sweep.Point(Order::ByAmplitude, 200).rms);
}

TEST(Reshape, GivesWhatAFreshDecompositionGives)
{
    const SampleBlock source = Seeded(18, 32768);
    Shaping shaping;
    shaping.switches = Muting({2, 3}, {});
    shaping.edits[4] = Edit{5000.0, 45.0};
    shaping.edits[0] = Edit{100.0, 0.0};
    auto fresh = std::make_unique<Decomposition>();
    Decompose(source, shaping, *fresh);

    auto reshaped = std::make_unique<Decomposition>();
    Decompose(source, *reshaped);
    Reshape(shaping, *reshaped);
    EXPECT_TRUE(SameBits(fresh->byHarmonic, reshaped->byHarmonic));
    EXPECT_TRUE(SameBits(fresh->byAmplitude, reshaped->byAmplitude));
    EXPECT_EQ(CompareWithEmptiedTables(*reshaped), "");
    for (Order order : BothOrders)
        for (int n = 1; n <= HighestHarmonic; ++n)
            ASSERT_EQ(fresh->sweep.Point(order, n).rms, reshaped->sweep.Point(order, n).rms) << n;

    // And back: no shaping restores the analysis exactly.
    Reshape(Shaping{}, *reshaped);
    SpectrumTables analysed;
    reference::Analyze(source, analysed);
    EXPECT_TRUE(SameBits(reshaped->byHarmonic, analysed));
}

struct EditCase {
    int harmonic;
    double amplitude;
    double phaseDeg;
};

// Against the formula written out: C = float(a cos phi), S = float(a sin phi),
// P from them as the analysis forms it.
TEST(Edits, SetTheCoefficientsByTheFormula)
{
    const EditCase cases[] = {{0, 1234.5, 0.0}, {1, 1000.0, 90.0},     {2, 3.0, -30.0},   {17, 0.0, 45.0},
                              {100, 1e-3, 1e6}, {319, 32767.0, 180.0}, {320, 4e20, 33.0}, {5, 1e38, -721.0}};
    SpectrumTables analysed;
    reference::Analyze(Seeded(19, 20000), analysed);
    for (const EditCase& c : cases) {
        SpectrumTables edited = analysed;
        ApplyEdit(c.harmonic, Edit{c.amplitude, c.phaseDeg}, edited);
        SpectrumTables expected = analysed;
        reference::Edit(c.harmonic, c.amplitude, c.phaseDeg, expected);
        EXPECT_TRUE(SameBits(edited, expected)) << "harmonic " << c.harmonic;
    }
    // Worked by hand: phase 0 puts all of a into the cosine, 90 into the sine
    // (the angle is reduced in degrees, so cos 90 is 0 exactly; it was 6.1e-17
    // from cos(pi/2) in double, and C 1000 times that).
    SpectrumTables t = analysed;
    ApplyEdit(3, Edit{1000.0, 0.0}, t);
    EXPECT_EQ(t.CosCoef[3], 1000.0f);
    EXPECT_EQ(t.SinCoef[3], 0.0f);
    EXPECT_EQ(t.Power[3], 1e6f);
    ApplyEdit(3, Edit{1000.0, 90.0}, t);
    EXPECT_EQ(t.SinCoef[3], 1000.0f);
    EXPECT_EQ(t.CosCoef[3], 0.0f);
    ApplyEdit(3, Edit{1000.0, -180.0}, t);
    EXPECT_EQ(t.CosCoef[3], -1000.0f);
    EXPECT_EQ(t.SinCoef[3], 0.0f);
    EXPECT_EQ(t.Harmonic[3], 3.0f) << "an edit keeps the entry's harmonic";
}

TEST(Edits, TheOrderByAmplitudeFollowsThem)
{
    const SampleBlock source = MakeWave(WaveParameters{});  // harmonic 4 is the loudest
    auto d = std::make_unique<Decomposition>();
    Decompose(source, *d);
    ASSERT_EQ(d->byAmplitude.Harmonic[1], 4.0f);

    Shaping shaping;
    shaping.edits[250] = Edit{1e6, 10.0};  // louder than anything the square has
    shaping.edits[4] = Edit{0.0, 0.0};     // silent: to the end of the order
    Reshape(shaping, *d);
    EXPECT_EQ(d->byAmplitude.Harmonic[1], 250.0f);
    EXPECT_EQ(d->byAmplitude.Power[1], PowerOf(d->byHarmonic.CosCoef[250], d->byHarmonic.SinCoef[250]));
    const auto* last =
        std::find(d->byAmplitude.Harmonic.begin() + 1, d->byAmplitude.Harmonic.begin() + HarmonicCount, 4.0f);
    ASSERT_NE(last, d->byAmplitude.Harmonic.begin() + HarmonicCount);
    for (auto* k = last; k != d->byAmplitude.Harmonic.begin() + HarmonicCount; ++k)
        EXPECT_EQ(d->byAmplitude.Power[k - d->byAmplitude.Harmonic.begin()], 0.0f);

    SpectrumTables expected;
    reference::Analyze(source, expected);
    reference::Edit(250, 1e6, 10.0, expected);
    reference::Edit(4, 0.0, 0.0, expected);
    reference::Order(expected);
    EXPECT_TRUE(SameBits(d->byAmplitude, expected));
    EXPECT_EQ(CompareWithEmptiedTables(*d), "");
}

TEST(Edits, OutOfRangeAreRefused)
{
    SpectrumTables t;
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Edit& e :
         {Edit{-1.0, 0.0}, Edit{nan, 0.0}, Edit{inf, 0.0}, Edit{1e39, 0.0}, Edit{1.0, inf}, Edit{1.0, nan}})
        EXPECT_THROW(ApplyEdit(1, e, t), std::out_of_range) << e.amplitude << " " << e.phaseDeg;
    EXPECT_THROW(ApplyEdit(-1, Edit{1.0, 0.0}, t), std::out_of_range);
    EXPECT_THROW(ApplyEdit(321, Edit{1.0, 0.0}, t), std::out_of_range);
    EXPECT_NO_THROW(ApplyEdit(1, Edit{std::numeric_limits<float>::max(), 0.0}, t));
}

}  // namespace
