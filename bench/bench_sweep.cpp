// The error sweep of both orders with its analysis and ordering (Decompose)
// against what it replaces: one Resynthesize per N and order, 640 calls.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

#include "analysis/analysis.h"
#include "demo_like_block.h"
#include "speedup_reporter.h"

namespace {

using namespace analysis;

const SampleBlock Source = bench_support::DemoLikeBlock();

void Decompose(benchmark::State& state)
{
    auto d = std::make_unique<Decomposition>();
    Decompose(Source, *d);  // builds the shared angle table once
    for (auto _ : state) {
        Decompose(Source, *d);
        benchmark::ClobberMemory();
    }
    SampleBlock out;
    d->sweep.Rebuilt(Order::ByAmplitude, HighestHarmonic, out);
    benchmark::DoNotOptimize(out);
}
BENCHMARK(Decompose)->Unit(benchmark::kMillisecond);

// The sweep alone, tables given.
void Sweep(benchmark::State& state)
{
    auto d = std::make_unique<Decomposition>();
    Decompose(Source, *d);
    for (auto _ : state) {
        d->sweep.Compute(d->source, d->byHarmonic, d->byAmplitude);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(Sweep)->Unit(benchmark::kMillisecond);

// A mute switched on or off: the edited tables, their order, every rebuild
// and error of both orders ready again. The goal is below 8 ms.
void SwitchToSweepReady(benchmark::State& state)
{
    auto d = std::make_unique<Decomposition>();
    Decompose(Source, *d);
    Shaping shaping;
    int harmonic = 1;
    for (auto _ : state) {
        shaping.switches.muted.flip(static_cast<std::size_t>(harmonic));
        harmonic = harmonic % HighestHarmonic + 1;
        Reshape(shaping, *d);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(SwitchToSweepReady)->Unit(benchmark::kMillisecond);

// The same for an amplitude edit, which also reorders the amplitude order,
// with eleven edits already in place.
void EditToSweepReady(benchmark::State& state)
{
    auto d = std::make_unique<Decomposition>();
    Decompose(Source, *d);
    Shaping shaping;
    for (int h = 10; h <= 20; ++h)
        shaping.edits[h] = Edit{100.0 * h, 30.0};
    double amplitude = 0.0;
    for (auto _ : state) {
        amplitude = amplitude > 20000.0 ? 0.0 : amplitude + 777.0;
        shaping.edits[5] = Edit{amplitude, 45.0};
        Reshape(shaping, *d);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(EditToSweepReady)->Unit(benchmark::kMillisecond);

// Only the 640 rebuilds, the tables made beforehand: the reference is given
// every advantage.
void Decompose_Reference(benchmark::State& state)
{
    auto d = std::make_unique<Decomposition>();
    Decompose(Source, *d);
    SampleBlock approx;
    for (auto _ : state) {
        for (Order order : BothOrders)
            for (int n = 1; n <= HighestHarmonic; ++n) {
                Resynthesize(d->Tables(order), n, approx);
                benchmark::DoNotOptimize(approx);
            }
    }
}
BENCHMARK(Decompose_Reference)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return bench_support::RunWithSpeedups(argc, argv);
}
