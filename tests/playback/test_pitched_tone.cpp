#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "analysis/decomposition.h"
#include "analysis/partials.h"
#include "analysis/wave.h"
#include "playback/pitched_source.h"
#include "playback/pitched_tone.h"

namespace {

using analysis::Partial;
using analysis::Partials;
using playback::PitchedTone;

std::vector<std::int16_t> Synthesise(PitchedTone& tone, std::size_t count)
{
    std::vector<std::int16_t> out(count);
    // Uneven pieces, as a sink asks for them: nothing may depend on where a read ends.
    static constexpr std::size_t Pieces[] = {1, 7, 640, 333, 2, 1024};
    std::size_t done = 0;
    for (std::size_t i = 0; done < count; ++i) {
        const std::size_t piece = std::min(Pieces[i % std::size(Pieces)], count - done);
        tone.Fill(std::span(out).subspan(done, piece));
        done += piece;
    }
    return out;
}

std::vector<std::int16_t> Synthesise(int rate, double f0, const Partials& partials, std::size_t count)
{
    PitchedTone tone(rate, f0, partials);
    return Synthesise(tone, count);
}

// The plain definition, each sample on its own in extended precision: y =
// sat16(round(M + sum C cos(2 pi h t) + S sin(2 pi h t))) at t cycles of the
// fundamental f0, the terms at or above the Nyquist frequency left out.
std::int16_t ReferenceAt(int rate, double f0, const Partials& partials, long double t)
{
    long double sum = partials.mean;
    for (const Partial& p : partials.terms) {
        if (std::fabs(p.harmonic) * f0 >= rate / 2.0)
            continue;
        const long double angle = 2.0L * std::numbers::pi_v<long double> * (p.harmonic * t);
        sum += p.cosCoef * cosl(angle) + p.sinCoef * sinl(angle);
    }
    const long double clipped = std::clamp<long double>(sum, -32768.0L, 32767.0L);
    return static_cast<std::int16_t>(std::lround(clipped));
}

// Sample n of a steady pitch: t = (n + 1) f0 / R.
std::int16_t Reference(int rate, double f0, const Partials& partials, std::int64_t n)
{
    return ReferenceAt(rate, f0, partials, static_cast<long double>(n + 1) * f0 / rate);
}

// |X(k)| / (N / 2): the amplitude of the sinusoid at bin k of N samples, for
// k in 1..N/2-1 (bin k is k R / N Hz). The angles come from one table of N,
// index k i mod N, so every one is as exact as cosl makes it.
class Spectrum {
public:
    explicit Spectrum(const std::vector<std::int16_t>& x) : x_(x), cos_(x.size()), sin_(x.size())
    {
        for (std::size_t i = 0; i < x.size(); ++i) {
            const long double angle = 2.0L * std::numbers::pi_v<long double> * i / x.size();
            cos_[i] = static_cast<double>(cosl(angle));
            sin_[i] = static_cast<double>(sinl(angle));
        }
    }

    double Amplitude(std::size_t k) const
    {
        double re = 0.0;
        double im = 0.0;
        std::size_t index = 0;
        for (const std::int16_t s : x_) {
            re += s * cos_[index];
            im -= s * sin_[index];
            index = (index + k) % x_.size();
        }
        return std::sqrt(re * re + im * im) * 2.0 / static_cast<double>(x_.size());
    }

private:
    const std::vector<std::int16_t>& x_;
    std::vector<double> cos_;
    std::vector<double> sin_;
};

double BinAmplitude(const std::vector<std::int16_t>& x, std::size_t k)
{
    return Spectrum(x).Amplitude(k);
}

Partials SawtoothPartials(int n)
{
    auto d = std::make_unique<analysis::Decomposition>();
    analysis::Decompose(analysis::MakeWave({analysis::WaveShape::Sawtooth, 1.0, 16000, 0.0, 0.5, 1}), *d);
    return analysis::PartialsInUse(d->byHarmonic, n, {});
}

Partials Single(float harmonic, float cosCoef, float sinCoef)
{
    return {0.0, {{harmonic, cosCoef, sinCoef}}};
}

TEST(PitchedTone, FollowsItsDefinitionSampleBySample)
{
    struct Case {
        const char* name;
        int rate;
        double f0;
        Partials partials;
    };
    const Case cases[] = {
        {"a sawtooth's 40 harmonics at 220 Hz", 44100, 220.0, SawtoothPartials(40)},
        {"at the recording's own pitch", 44100, 44100.0 / 640.0, SawtoothPartials(320)},
        {"a pitch that is no whole number of samples", 48000, 261.6256, SawtoothPartials(12)},
        {"a low rate", 8000, 55.0, SawtoothPartials(320)},
        {"a mean term and a loose harmonic", 22050, 100.0, {1200.0, {{2.5f, 3000.0f, -2000.0f}, {3.0f, 0.0f, 800.0f}}}},
        {"loud enough to clip by sign", 44100, 440.0, Single(1.0f, 50000.0f, 0.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t count = static_cast<std::size_t>(c.rate) / 2;  // half a second: dozens of seams
        const std::vector<std::int16_t> y = Synthesise(c.rate, c.f0, c.partials, count);
        int worst = 0;
        for (std::size_t n = 0; n < count; ++n)
            worst = std::max(worst, std::abs(y[n] - Reference(c.rate, c.f0, c.partials, static_cast<std::int64_t>(n))));
        // One sum rounded once against another: a step apart at most.
        EXPECT_LE(worst, 1);
    }
    const std::vector<std::int16_t> loud = Synthesise(44100, 440.0, Single(1.0f, 50000.0f, 0.0f), 44100);
    EXPECT_EQ(*std::max_element(loud.begin(), loud.end()), 32767);
    EXPECT_EQ(*std::min_element(loud.begin(), loud.end()), -32768);
}

TEST(PitchedTone, TheMeasuredFundamentalIsTheOneAsked)
{
    // At 8000 Hz a second of samples puts bin k on k Hz exactly, so whole
    // pitches fall on bins with nothing leaking beside them.
    constexpr int Rate = 8000;
    const Partials saw = SawtoothPartials(320);
    for (const double f0 : {55.0, 220.0, 440.0, 1000.0}) {
        SCOPED_TRACE(f0);
        const std::vector<std::int16_t> y = Synthesise(Rate, f0, saw, Rate);
        const Spectrum spectrum(y);
        std::vector<double> amplitude(Rate / 2);
        for (std::size_t k = 1; k < amplitude.size(); ++k)
            amplitude[k] = spectrum.Amplitude(k);
        const double peak = *std::max_element(amplitude.begin(), amplitude.end());
        const double floor = peak * 1e-3;  // far above the rounding's noise
        std::size_t lowest = 0;
        for (std::size_t k = 1; k < amplitude.size() && lowest == 0; ++k)
            if (amplitude[k] > floor)
                lowest = k;
        EXPECT_EQ(static_cast<double>(lowest), f0);
        // Only the harmonics of f0: nothing folded back from at or above
        // the Nyquist frequency (the sawtooth has all 320).
        for (std::size_t k = 1; k < amplitude.size(); ++k) {
            const bool harmonic = std::fmod(static_cast<double>(k), f0) == 0.0;
            if (!harmonic) {
                ASSERT_LE(amplitude[k], floor) << k << " Hz";
            }
        }
        // The sawtooth's 1/h fall-off, heard up to the last harmonic under 4000 Hz.
        const auto highest = static_cast<std::size_t>(std::ceil(Rate / 2.0 / f0)) - 1;
        EXPECT_GT(amplitude[static_cast<std::size_t>(highest * f0)], peak / (2.0 * highest));
    }
}

TEST(PitchedTone, HarmonicsAtOrAboveNyquistAreLeftOut)
{
    // 8000 Hz: the Nyquist frequency is 4000 Hz, harmonic 10 of 400 Hz sits on it.
    const std::vector<std::int16_t> onNyquist = Synthesise(8000, 400.0, {5.0, {{10.0f, 9000.0f, 0.0f}}}, 8000);
    const std::vector<std::int16_t> above = Synthesise(8000, 400.0, {5.0, {{11.0f, 9000.0f, 4000.0f}}}, 8000);
    EXPECT_TRUE(std::all_of(onNyquist.begin(), onNyquist.end(), [](std::int16_t s) { return s == 5; }));
    EXPECT_TRUE(std::all_of(above.begin(), above.end(), [](std::int16_t s) { return s == 5; }));
    const std::vector<std::int16_t> below = Synthesise(8000, 400.0, {0.0, {{9.0f, 9000.0f, 0.0f}}}, 8000);
    EXPECT_NEAR(BinAmplitude(below, 3600), 9000.0, 1.0);
}

TEST(PitchedTone, ASingleHarmonicHasItsTableAmplitude)
{
    struct Case {
        float harmonic;
        float cosCoef;
        float sinCoef;
        double f0;
    };
    const Case cases[] = {{1.0f, 12000.0f, 0.0f, 220.0}, {3.0f, 3000.0f, -4000.0f, 100.0}, {7.0f, 0.0f, 250.0f, 50.0}};
    for (const Case& c : cases) {
        const std::vector<std::int16_t> y = Synthesise(8000, c.f0, Single(c.harmonic, c.cosCoef, c.sinCoef), 8000);
        const double amplitude = std::hypot(c.cosCoef, c.sinCoef);
        EXPECT_NEAR(BinAmplitude(y, static_cast<std::size_t>(c.harmonic * c.f0)), amplitude, 0.5) << c.harmonic;
        const int peak = std::max<int>(*std::max_element(y.begin(), y.end()), -*std::min_element(y.begin(), y.end()));
        EXPECT_NEAR(peak, amplitude, amplitude * 1e-3 + 1.0) << c.harmonic;
    }
}

TEST(PitchedTone, TheSeamsAreContinuous)
{
    // A square wave's 15 harmonics at 220 Hz: a period of 200.45 samples, so
    // the seams fall between samples. No step between neighbours may pass
    // what the sum's steepest slope allows: sum |A_h| 2 pi h f0 / R, plus a
    // step of rounding.
    constexpr int Rate = 44100;
    constexpr double F0 = 220.0;
    auto d = std::make_unique<analysis::Decomposition>();
    analysis::Decompose(analysis::MakeWave({analysis::WaveShape::Square, 1.0, 16000, 0.0, 0.5, 1}), *d);
    const Partials square = analysis::PartialsInUse(d->byHarmonic, 15, {});
    double slope = 0.0;
    for (const Partial& p : square.terms)
        slope += std::hypot(p.cosCoef, p.sinCoef) * 2.0 * std::numbers::pi * p.harmonic * F0 / Rate;
    const std::vector<std::int16_t> y = Synthesise(Rate, F0, square, Rate);
    int largest = 0;
    for (std::size_t n = 1; n < y.size(); ++n)
        largest = std::max(largest, std::abs(y[n] - y[n - 1]));
    EXPECT_LE(largest, slope + 1.0);
    EXPECT_GT(largest, slope / 10.0);  // the bound is near enough to catch a click

    // 11 periods of 220 Hz are 2205 samples exactly: the phase running on
    // across the seams, and never restarting at one, makes the samples repeat
    // with that period (a restart at each wrap would repeat every 201).
    constexpr std::size_t Whole = 2205;
    for (std::size_t n = Whole; n < y.size(); ++n)
        ASSERT_LE(std::abs(y[n] - y[n - Whole]), 1) << n;
}

TEST(PitchedTone, ANewTableIsHeardFromTheNextPeriod)
{
    const Partials before = SawtoothPartials(10);
    const Partials after = Single(1.0f, 8000.0f, 0.0f);
    struct Case {
        int rate;
        double f0;
        std::size_t changeAt;
    };
    // The recording's own pitch keeps the exact loop's boundaries (every 640
    // samples); 220 Hz puts them between samples.
    const Case cases[] = {{44100, 44100.0 / 640.0, 1000}, {44100, 220.0, 1000}, {44100, 220.0, 0}, {8000, 400.0, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.changeAt);
        PitchedTone tone(c.rate, c.f0, before);
        std::vector<std::int16_t> y = Synthesise(tone, c.changeAt);
        tone.SetPartials(after);
        const std::vector<std::int16_t> rest = Synthesise(tone, 3000);
        y.insert(y.end(), rest.begin(), rest.end());
        // Sample n begins a period where ceil((n + 1) f0 / R) steps up: the
        // first sample past the fundamental's zero phase.
        const auto begins = [&](std::size_t n) {
            return n == 0 || std::ceil((n + 1) * c.f0 / c.rate) != std::ceil(n * c.f0 / c.rate);
        };
        std::size_t boundary = c.changeAt;
        while (!begins(boundary))
            ++boundary;
        if (c.f0 == 44100.0 / 640.0) {
            EXPECT_EQ(boundary, 1280u);
        }
        for (std::size_t n = 0; n < y.size(); ++n) {
            const Partials& heard = n < boundary ? before : after;
            ASSERT_LE(std::abs(y[n] - Reference(c.rate, c.f0, heard, static_cast<std::int64_t>(n))), 1) << n;
        }
    }
}

TEST(PitchedTone, ANewPitchIsHeardFromTheNextPeriodWithoutAJump)
{
    const Partials saw = SawtoothPartials(10);
    struct Case {
        int rate;
        double from;
        double to;
        std::size_t changeAt;
    };
    // At 8000 Hz, 700 Hz leaves harmonics 6..10 above the Nyquist frequency:
    // the table is cut again for the new pitch.
    const Case cases[] = {{44100, 220.0, 330.0, 1000}, {8000, 220.0, 700.0, 50}, {44100, 440.0, 110.0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        PitchedTone tone(c.rate, c.from, saw);
        std::vector<std::int16_t> y = Synthesise(tone, c.changeAt);
        tone.SetFundamental(c.to);
        EXPECT_EQ(tone.Fundamental(), c.from);
        const std::vector<std::int16_t> rest = Synthesise(tone, 3000);
        EXPECT_EQ(tone.Fundamental(), c.to);
        y.insert(y.end(), rest.begin(), rest.end());
        std::size_t boundary = c.changeAt;
        while (boundary > 0 && std::ceil((boundary + 1) * c.from / c.rate) == std::ceil(boundary * c.from / c.rate))
            ++boundary;
        // The old pitch up to the boundary; from its sample on the new pitch's
        // table, with phi running on from where the old step took it.
        const long double atBoundary = static_cast<long double>(boundary + 1) * c.from / c.rate;
        for (std::size_t n = 0; n < y.size(); ++n) {
            const std::int16_t expected =
                n < boundary ?
                    Reference(c.rate, c.from, saw, static_cast<std::int64_t>(n)) :
                    ReferenceAt(c.rate, c.to, saw, atBoundary + static_cast<long double>(n - boundary) * c.to / c.rate);
            ASSERT_LE(std::abs(y[n] - expected), 1) << n;
        }
    }
    EXPECT_THROW(PitchedTone(8000, 220.0, saw).SetFundamental(4000.0), std::invalid_argument);
}

TEST(PitchedTone, AtTheRecordingsPitchItIsTheExactRebuild)
{
    // The same entries the exact rebuild adds, at the same positions: only
    // each term's own rounding there, and harmonic 320 (on the Nyquist
    // frequency, left out here), may part them.
    auto d = std::make_unique<analysis::Decomposition>();
    analysis::SampleBlock source = analysis::MakeWave({analysis::WaveShape::Noise, 1.0, 9000, 0.0, 0.5, 7});
    analysis::Shaping shaping;
    shaping.edits[5] = analysis::Edit{2500.0, 30.0};
    analysis::Decompose(source, shaping, *d);
    struct Case {
        analysis::Order order;
        int n;
        analysis::Switches switches;
    };
    analysis::Switches muted;
    muted.muted.set(0);
    muted.muted.set(3);
    muted.muted.set(5);
    analysis::Switches soloed;
    soloed.soloed.set(2);
    soloed.soloed.set(5);
    soloed.soloed.set(320);
    const Case cases[] = {{analysis::Order::ByHarmonic, 12, {}},    {analysis::Order::ByAmplitude, 12, {}},
                          {analysis::Order::ByHarmonic, 320, {}},   {analysis::Order::ByAmplitude, 40, muted},
                          {analysis::Order::ByHarmonic, 1, soloed}, {analysis::Order::ByAmplitude, 300, muted}};
    constexpr int Rate = 44100;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << analysis::OrderKey(c.order) << " " << c.n);
        shaping.switches = c.switches;
        analysis::Reshape(shaping, *d);
        analysis::SampleBlock rebuilt;
        d->sweep.Rebuilt(c.order, c.n, rebuilt);
        const Partials partials = analysis::PartialsInUse(d->Tables(c.order), c.n, c.switches);
        double bound = 1.0 + 0.5 * static_cast<double>(partials.terms.size());
        for (const Partial& p : partials.terms)
            if (p.harmonic == 320.0f)
                bound += std::fabs(p.cosCoef) + std::fabs(p.sinCoef);
        const std::vector<std::int16_t> y = Synthesise(Rate, playback::RecordingFundamental(Rate), partials, 2 * 640);
        for (std::size_t n = 0; n < y.size(); ++n)
            ASSERT_LE(std::abs(y[n] - rebuilt[static_cast<int>(n % 640) + 1]), bound) << n;
    }
}

TEST(PitchedTone, RefusesAFundamentalItCannotPlay)
{
    struct Case {
        double hz;
        int rate;
        bool playable;
    };
    const Case cases[] = {{220.0, 44100, true},
                          {22049.9, 44100, true},
                          {22050.0, 44100, false},
                          {0.0, 44100, false},
                          {-220.0, 44100, false},
                          {std::numeric_limits<double>::quiet_NaN(), 44100, false},
                          {std::numeric_limits<double>::infinity(), 44100, false},
                          {0.4, 1, true},
                          {220.0, 400, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(playback::FundamentalProblem(c.hz, c.rate).empty(), c.playable) << c.hz << " at " << c.rate;
        if (!c.playable) {
            EXPECT_THROW(PitchedTone(c.rate, c.hz, {}), std::invalid_argument) << c.hz;
        }
    }
    EXPECT_NE(playback::FundamentalProblem(22050.0, 44100).find("below 22050 Hz"), std::string::npos);
}

TEST(PitchedTone, DefaultsToTheRecordingsRateOr220HzForWhatIsMade)
{
    EXPECT_EQ(playback::DefaultFundamental(true, 44100), 44100.0 / 640.0);
    EXPECT_EQ(playback::DefaultFundamental(false, 44100), 220.0);
    // 220 Hz does not fit under 200 Hz: a made sound keeps its period then.
    EXPECT_EQ(playback::DefaultFundamental(false, 400), 400.0 / 640.0);
}

TEST(PitchedSource, NeverEndsAndTakesNewTablesAtAPeriod)
{
    playback::PitchedSource source(8000, 400.0, Single(1.0f, 1000.0f, 0.0f));
    std::vector<std::int16_t> out(30);
    EXPECT_EQ(source.Read(0, std::span(out).first(10)), 10u);
    source.SetPartials({});
    EXPECT_EQ(source.Read(10, std::span(out).subspan(10)), 20u);
    // 20 samples a period: the 1000 heard up to sample 19, silence from 20.
    EXPECT_EQ(out[19], 1000);
    EXPECT_TRUE(std::all_of(out.begin() + 20, out.end(), [](std::int16_t s) { return s == 0; }));
}

}  // namespace
