// How fast the pitched sound is made: one second at 44100 Hz, against the
// one second of output time it must take less than (the "realtime" counter
// is seconds of sound made per second of work), and against summing every
// term with its own cos and sin.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

#include "analysis/decomposition.h"
#include "analysis/partials.h"
#include "demo_like_block.h"
#include "playback/pitched_tone.h"

namespace {

constexpr int Rate = 44100;

analysis::Partials DemoPartials(int n)
{
    auto d = std::make_unique<analysis::Decomposition>();
    analysis::Decompose(bench_support::DemoLikeBlock(), *d);
    return analysis::PartialsInUse(d->byHarmonic, n, {});
}

// Arguments: N, and the fundamental in Hz (0: the recording's own, where
// all 319 harmonics under the Nyquist frequency are kept).
double Fundamental(const benchmark::State& state)
{
    return state.range(1) == 0 ? playback::RecordingFundamental(Rate) : static_cast<double>(state.range(1));
}

void PitchedSecond(benchmark::State& state)
{
    const analysis::Partials partials = DemoPartials(static_cast<int>(state.range(0)));
    playback::PitchedTone tone(Rate, Fundamental(state), partials);
    std::vector<std::int16_t> out(Rate);
    for (auto _ : state) {
        tone.Fill(out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["realtime"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(PitchedSecond)->Args({11, 220})->Args({320, 220})->Args({320, 0})->Unit(benchmark::kMillisecond);

// Every term from its own cos and sin: the plain way.
void PitchedSecond_Plain(benchmark::State& state)
{
    const analysis::Partials partials = DemoPartials(static_cast<int>(state.range(0)));
    const double f0 = Fundamental(state);
    std::vector<std::int16_t> out(Rate);
    for (auto _ : state) {
        for (int n = 0; n < Rate; ++n) {
            const double t = (n + 1) * f0 / Rate;
            double sum = partials.mean;
            for (const analysis::Partial& p : partials.terms) {
                if (p.harmonic * f0 >= Rate / 2.0)
                    continue;
                const double angle = 2.0 * std::numbers::pi * p.harmonic * t;
                sum += p.cosCoef * std::cos(angle) + p.sinCoef * std::sin(angle);
            }
            out[static_cast<std::size_t>(n)] = static_cast<std::int16_t>(std::lround(sum));
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["realtime"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(PitchedSecond_Plain)->Args({320, 0})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
