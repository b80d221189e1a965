// The decompose command's steps, each beside the plain reference transcription
// in the same binary. Ratios: compare the *_Reference rows with their partners.

#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "analysis/analysis.h"
#include "analysis/angle_table.h"
#include "demo_like_block.h"
#include "reference.h"
#include "speedup_reporter.h"

namespace {

using namespace analysis;

const SampleBlock Source = bench_support::DemoLikeBlock();

void AngleTableBuild(benchmark::State& state)
{
    for (auto _ : state) {
        AngleTable table;
        benchmark::DoNotOptimize(table);
    }
    state.counters["bytes"] = static_cast<double>(SharedAngleTable().Bytes());
}
BENCHMARK(AngleTableBuild)->Unit(benchmark::kMillisecond)->Iterations(5);

template <void (*Analyze)(const SampleBlock&, SpectrumTables&)>
void Analysis(benchmark::State& state)
{
    SharedAngleTable();
    SpectrumTables tables;
    for (auto _ : state) {
        Analyze(Source, tables);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(Analysis<AnalyzeHarmonics>)->Name("Analyze")->Unit(benchmark::kMicrosecond);
BENCHMARK(Analysis<reference::Analyze>)->Name("Analyze_Reference")->Unit(benchmark::kMicrosecond);

template <void (*Order)(SpectrumTables&)>
void Ordering(benchmark::State& state)
{
    SpectrumTables analysed;
    AnalyzeHarmonics(Source, analysed);
    for (auto _ : state) {
        SpectrumTables tables = analysed;
        Order(tables);
        benchmark::DoNotOptimize(tables);
    }
}
BENCHMARK(Ordering<OrderByAmplitude>)->Name("Order")->Unit(benchmark::kMicrosecond);
BENCHMARK(Ordering<reference::Order>)->Name("Order_Reference")->Unit(benchmark::kMicrosecond);

template <void (*Rebuild)(const SpectrumTables&, int, SampleBlock&)>
void Resynthesis(benchmark::State& state)
{
    SpectrumTables tables;
    AnalyzeHarmonics(Source, tables);
    SampleBlock approx;
    for (auto _ : state) {
        Rebuild(tables, static_cast<int>(state.range(0)), approx);
        benchmark::DoNotOptimize(approx);
    }
}
BENCHMARK(Resynthesis<Resynthesize>)->Name("Rebuild")->Arg(1)->Arg(160)->Arg(320)->Unit(benchmark::kMicrosecond);
BENCHMARK(Resynthesis<reference::Resynthesize>)
    ->Name("Rebuild_Reference")
    ->Arg(1)
    ->Arg(160)
    ->Arg(320)
    ->Unit(benchmark::kMicrosecond);

// Analysis, ordering and a rebuild from all 320 sinusoids.
template <void (*Analyze)(const SampleBlock&, SpectrumTables&), void (*Order)(SpectrumTables&),
          void (*Rebuild)(const SpectrumTables&, int, SampleBlock&)>
void Command(benchmark::State& state)
{
    SharedAngleTable();
    SpectrumTables tables;
    SampleBlock approx;
    for (auto _ : state) {
        Analyze(Source, tables);
        Order(tables);
        Rebuild(tables, HighestHarmonic, approx);
        benchmark::DoNotOptimize(approx);
    }
}
BENCHMARK(Command<AnalyzeHarmonics, OrderByAmplitude, Resynthesize>)->Name("Command")->Unit(benchmark::kMicrosecond);
BENCHMARK(Command<reference::Analyze, reference::Order, reference::Resynthesize>)
    ->Name("Command_Reference")
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench_support::SpeedupReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
