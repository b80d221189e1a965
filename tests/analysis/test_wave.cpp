#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/wave.h"
#include "reference.h"

namespace {

using analysis::WaveParameters;
using analysis::WaveShape;

struct Expected {
    int position;
    int sample;
};

struct WaveCase {
    const char* name;
    WaveParameters wave;
    std::vector<Expected> samples;
    friend void PrintTo(const WaveCase& c, std::ostream* os) { *os << c.name; }
};

WaveParameters Wave(WaveShape shape, double cycles, int amplitude, double phaseDeg = 0.0, double duty = 0.5,
                    std::int64_t seed = 1)
{
    return {shape, cycles, amplitude, phaseDeg, duty, seed};
}

// t = cycles (j - 1) / 640 + phase / 360, u = t - floor(t); each value is
// worked out below, then rounded to nearest, ties to even.
const WaveCase WaveCases[] = {
    // The defaults. t = (j - 1) / 160: j = 80 gives u = 0.49375 < 0.5 -> +A;
    // j = 81 gives u = 0.5, not below the duty -> -A; j = 161 starts period 2.
    {"square_defaults",
     WaveParameters{},
     {{1, 16000}, {80, 16000}, {81, -16000}, {160, -16000}, {161, 16000}, {640, -16000}}},
    // One period, duty 0.25: j = 160 gives u = 159/640 < 0.25, j = 161 exactly 0.25.
    {"square_duty", Wave(WaveShape::Square, 1, 1000, 0, 0.25), {{160, 1000}, {161, -1000}, {1, 1000}}},
    // sin(0) = 0; t = 1/8: 10000 sin(pi/4) = 7071.07; t = 1/4: 10000; t = 1/2: sin of a
    // half turn is 0 exactly; t = 3/4: -10000.
    {"sine", Wave(WaveShape::Sine, 1, 10000), {{1, 0}, {81, 7071}, {161, 10000}, {321, 0}, {481, -10000}}},
    // Not a whole number of periods: t = 2.5 (j - 1) / 640; j = 65 gives t = 1/4 -> 20000,
    // j = 129 gives t = 1/2 -> 0, j = 193 gives t = 3/4 -> -20000.
    {"sine_part_cycles", Wave(WaveShape::Sine, 2.5, 20000), {{65, 20000}, {129, 0}, {193, -20000}}},
    // Phase 90: t = (j - 1) / 320 + 1/4. j = 1: cos of a quarter turn is 0; j = 41: t = 3/8,
    // 32767 cos(3 pi / 4) = -23169.77 -> -23170; j = 81: t = 1/2, cos(pi) = -1 -> -32767.
    {"cosine_phase", Wave(WaveShape::Cosine, 2, 32767, 90), {{1, 0}, {41, -23170}, {81, -32767}}},
    // Phase 30: t = 30 / 360 rounds to 1/12 - 4.6e-18, whose exact sine 0.5 - 2.5e-17 lies
    // nearer 0.5 than the double below it (0.5 - 5.6e-17): 32767 * 0.5 is a tie -> 16384.
    // sin(2 pi t) with 2 pi t rounded first gave 16383.
    {"sine_tie", Wave(WaveShape::Sine, 1, 32767, 30), {{1, 16384}, {161, 28377}}},
    // A = 1 lands on ties: j = 121 gives u = 3/4 and 2u - 1 = 0.5 -> 0 (even);
    // j = 41 gives u = 1/4, -0.5 -> 0; j = 1 gives -1; j = 81 gives u = 1/2, 0.
    {"sawtooth_ties_down", Wave(WaveShape::Sawtooth, 4, 1), {{1, -1}, {41, 0}, {81, 0}, {121, 0}}},
    // A = 3: 1.5 -> 2 and -1.5 -> -2 (both to even); j = 2: u = 1/160, 3 (2/160 - 1) = -2.9625 -> -3.
    {"sawtooth_ties_up", Wave(WaveShape::Sawtooth, 4, 3), {{121, 2}, {41, -2}, {2, -3}}},
    // u = 0: 1 - 4 (1/2) = -1; u = 1/8: 1 - 4 (3/8) = -0.5 -> -8000; u = 1/4: 0; u = 1/2: +1.
    {"triangle", Wave(WaveShape::Triangle, 1, 16000), {{1, -16000}, {81, -8000}, {161, 0}, {321, 16000}}},
    // Phase -90: t = (j - 1) / 640 - 1/4; j = 1: u = 3/4 (floor of -1/4 is -1), value 0;
    // j = 161: u = 0, -A; j = 481: u = 1/2, +A.
    {"triangle_negative_phase", Wave(WaveShape::Triangle, 1, 16000, -90), {{1, 0}, {161, -16000}, {481, 16000}}},
    // Phase 360 adds a whole turn: the same samples as phase 0 (t = 1 + ...).
    {"triangle_whole_turn", Wave(WaveShape::Triangle, 1, 16000, 360), {{1, -16000}, {81, -8000}, {321, 16000}}},
    // std::mt19937(1) gives 1791095845, 4282876139, 3093770124 first:
    // 16000 (1791095845 / 2147483647.5 - 1) = -2655.30 -> -2655,
    // 16000 (4282876139 / 2147483647.5 - 1) = 15909.91 -> 15910,
    // 16000 (3093770124 / 2147483647.5 - 1) = 7050.38 -> 7050.
    {"noise_seed_1", Wave(WaveShape::Noise, 4, 16000, 0, 0.5, 1), {{1, -2655}, {2, 15910}, {3, 7050}}},
    // std::mt19937(5489), the default seed, starts 3499211612: 32767 (1.62945 - 1) = 20625.10.
    {"noise_seed_5489", Wave(WaveShape::Noise, 4, 32767, 0, 0.5, 5489), {{1, 20625}}},
    // std::mt19937(0) starts 2357136044: 30000 (1.0976270 - 1) = 2928.81 -> 2929.
    {"noise_seed_0", Wave(WaveShape::Noise, 4, 30000, 0, 0.5, 0), {{1, 2929}}},
};

class WaveValues : public testing::TestWithParam<WaveCase> {};

TEST_P(WaveValues, MatchHandWorkedSamples)
{
    const WaveCase& c = GetParam();
    const analysis::SampleBlock block = analysis::MakeWave(c.wave);
    for (const Expected& e : c.samples)
        EXPECT_EQ(block[e.position], e.sample) << "position " << e.position;
}

// Every position, not just the worked ones, against the plain transcription.
TEST_P(WaveValues, MatchReferenceAtEveryPosition)
{
    const WaveCase& c = GetParam();
    EXPECT_EQ(analysis::MakeWave(c.wave), reference::Wave(c.wave));
}

INSTANTIATE_TEST_SUITE_P(Waves, WaveValues, testing::ValuesIn(WaveCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(Wave, EveryShapeAndAwkwardParametersMatchReference)
{
    for (WaveShape shape : analysis::AllWaveShapes)
        for (const double cycles : {1e-9, 0.3, 7.77, 319.99, 320.0})
            for (const double phase : {-1e9, -33.3, 0.0, 123.456, 1e15}) {
                const WaveParameters w{shape, cycles, 32767, phase, 0.999, 4294967295};
                ASSERT_EQ(analysis::MakeWave(w), reference::Wave(w))
                    << analysis::WaveName(shape) << " cycles " << cycles << " phase " << phase;
            }
}

TEST(Wave, NamesRoundTrip)
{
    for (WaveShape shape : analysis::AllWaveShapes)
        EXPECT_EQ(analysis::WaveShapeNamed(analysis::WaveName(shape)), shape);
    EXPECT_EQ(analysis::WaveShapeNamed("Square"), std::nullopt);
    EXPECT_EQ(analysis::WaveShapeNamed(""), std::nullopt);
}

struct RangeCase {
    const char* name;
    WaveParameters wave;
    bool valid;
    friend void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }
};

WaveParameters With(void (*change)(WaveParameters&))
{
    WaveParameters w;
    change(w);
    return w;
}

const double Inf = std::numeric_limits<double>::infinity();
const double NaN = std::numeric_limits<double>::quiet_NaN();

const RangeCase RangeCases[] = {
    {"defaults", WaveParameters{}, true},
    {"cycles_zero", With([](WaveParameters& w) { w.cycles = 0.0; }), false},
    {"cycles_tiny", With([](WaveParameters& w) { w.cycles = 1e-300; }), true},
    {"cycles_320", With([](WaveParameters& w) { w.cycles = 320.0; }), true},
    {"cycles_above_320", With([](WaveParameters& w) { w.cycles = 320.00000000000006; }), false},
    {"cycles_nan", With([](WaveParameters& w) { w.cycles = NaN; }), false},
    {"amplitude_0", With([](WaveParameters& w) { w.amplitude = 0; }), false},
    {"amplitude_1", With([](WaveParameters& w) { w.amplitude = 1; }), true},
    {"amplitude_32767", With([](WaveParameters& w) { w.amplitude = 32767; }), true},
    {"amplitude_32768", With([](WaveParameters& w) { w.amplitude = 32768; }), false},
    {"phase_huge", With([](WaveParameters& w) { w.phaseDeg = -1e300; }), true},
    {"phase_inf", With([](WaveParameters& w) { w.phaseDeg = Inf; }), false},
    {"phase_nan", With([](WaveParameters& w) { w.phaseDeg = NaN; }), false},
    {"duty_0", With([](WaveParameters& w) { w.duty = 0.0; }), false},
    {"duty_1", With([](WaveParameters& w) { w.duty = 1.0; }), false},
    {"duty_just_below_1", With([](WaveParameters& w) { w.duty = 0.9999999999999999; }), true},
    {"duty_nan", With([](WaveParameters& w) { w.duty = NaN; }), false},
    {"seed_0", With([](WaveParameters& w) { w.seed = 0; }), true},
    {"seed_max", With([](WaveParameters& w) { w.seed = 4294967295; }), true},
    {"seed_above", With([](WaveParameters& w) { w.seed = 4294967296; }), false},
    {"seed_negative", With([](WaveParameters& w) { w.seed = -1; }), false},
};

class WaveRanges : public testing::TestWithParam<RangeCase> {};

TEST_P(WaveRanges, AreCheckedBeforeAnySampleIsMade)
{
    const RangeCase& c = GetParam();
    if (c.valid) {
        EXPECT_NO_THROW(analysis::CheckWave(c.wave));
        EXPECT_NO_THROW((void)analysis::MakeWave(c.wave));
    } else {
        EXPECT_THROW(analysis::CheckWave(c.wave), std::out_of_range);
        EXPECT_THROW((void)analysis::MakeWave(c.wave), std::out_of_range);
    }
}

INSTANTIATE_TEST_SUITE_P(Waves, WaveRanges, testing::ValuesIn(RangeCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
