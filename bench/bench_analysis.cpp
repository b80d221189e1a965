// The decompose command's steps, each beside the plain reference transcription
// in the same binary. Ratios: compare the *_Reference rows with their partners.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <iomanip>
#include <iostream>
#include <map>
#include <random>
#include <string>

#include "analysis/analysis.h"
#include "analysis/angle_table.h"
#include "reference.h"

namespace {

using namespace analysis;

SampleBlock DemoLikeBlock()
{
    std::mt19937 rng(1);
    std::uniform_int_distribution<int> noise(-300, 300);
    SampleBlock block;
    for (int j = 1; j <= SampleCount; ++j)
        block[j] = static_cast<std::int16_t>(8000 * std::sin(j * 0.0589) + 3000 * std::sin(j * 0.177) + noise(rng));
    return block;
}

const SampleBlock Source = DemoLikeBlock();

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
    ->Name("Rebuild_Reference")->Arg(1)->Arg(160)->Arg(320)->Unit(benchmark::kMicrosecond);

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
    ->Name("Command_Reference")->Unit(benchmark::kMicrosecond);

// The console table, then how many times faster each step is than its
// reference (medians when repeated).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (single || run.aggregate_name == "median")
                seconds_[run.run_name.str()] = run.real_accumulated_time / static_cast<double>(run.iterations);
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const std::string marker = "_Reference";
        for (const auto& [name, reference] : seconds_) {
            const auto at = name.find(marker);
            if (at == std::string::npos)
                continue;
            const auto fast = seconds_.find(name.substr(0, at) + name.substr(at + marker.size()));
            if (fast != seconds_.end())
                std::cout << std::left << std::setw(24) << fast->first << std::right << std::fixed
                          << std::setprecision(1) << std::setw(8) << reference / fast->second
                          << " x faster than the reference\n";
        }
    }

private:
    std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
