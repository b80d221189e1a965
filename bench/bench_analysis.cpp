// The decompose command's steps, each beside the plain reference transcription
// in the same binary. Ratios: compare the *_Reference rows with their partners.

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/angle_table.h"
#include "analysis/elementary.h"
#include "demo_like_block.h"
#include "reference.h"
#include "speedup_reporter.h"

namespace {

using namespace analysis;

// One input for all the rows that analyse a block, so that a row and its reference do the same
// work.
const SampleBlock Source = bench_support::DemoLikeBlock();

void AngleTableBuild(benchmark::State& state)
{
    // Builds a table of its own each time, because the shared one is built only once and would
    // leave nothing to time.
    for (auto _ : state) {
        AngleTable table;
        benchmark::DoNotOptimize(table);
    }
    // Asked for after the loop, so that building the shared table cannot count towards the time.
    state.counters["bytes"] = static_cast<double>(SharedAngleTable().Bytes());
}
BENCHMARK(AngleTableBuild)->Unit(benchmark::kMillisecond)->Iterations(5);

template <void (*Analyze)(const SampleBlock&, SpectrumTables&)>
void Analysis(benchmark::State& state)
{
    // Builds the shared angle table before the clock starts; otherwise the first iteration could
    // pay for it.
    SharedAngleTable();
    SpectrumTables tables;
    for (auto _ : state) {
        Analyze(Source, tables);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(Analysis<AnalyzeHarmonics>)->Name("Analyze")->Unit(benchmark::kMicrosecond);
BENCHMARK(Analysis<reference::Analyze>)->Name("Analyze_Reference")->Unit(benchmark::kMicrosecond);

// Our sin and cos (analysis/elementary.h) beside the C library's double ones,
// which the waves, the edits and the phase column used before: per call, over
// the 640 angles of a wave (7.25 cycles, phase 30), in turns as a wave takes
// them and in degrees as an edit does; and atan2 over a table's cells.
std::vector<double> WaveTurns()
{
    std::vector<double> t;
    // Runs from 0.083 turns at j = 1 to 7.322 at j = 640, so the cost of bringing angles back into
    // one turn is timed too.
    for (int j = 1; j <= SampleCount; ++j)
        t.push_back(7.25 * (j - 1) / SampleCount + 30.0 / 360.0);
    return t;
}

// The time shown is for a pass over all the angles; the item count turns it into a rate per call.
// Taking the callable as a template parameter lets the compiler inline it, so no indirect call
// adds to the figure.
template <typename Each>
void PerAngle(benchmark::State& state, const std::vector<double>& angles, Each each)
{
    for (auto _ : state)
        for (const double a : angles)
            benchmark::DoNotOptimize(each(a));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(angles.size()));
}

void SinCosOfTurns(benchmark::State& state)
{
    PerAngle(state, WaveTurns(), [](double t) { return SinCosTurns(t); });
}
BENCHMARK(SinCosOfTurns);

void SinCosOfTurns_Libm(benchmark::State& state)
{
    PerAngle(state, WaveTurns(), [](double t) {
        // The step from turns to radians is timed on purpose: a caller holding turns has to pay
        // for it with the C library's functions.
        const double x = 2.0 * std::numbers::pi * t;
        return SinCos{std::sin(x), std::cos(x)};
    });
}
BENCHMARK(SinCosOfTurns_Libm);

void SinCosOfDegrees(benchmark::State& state)
{
    std::vector<double> degrees = WaveTurns();
    // Scaled before timing starts: the angles run from 30 to about 2636 degrees.
    for (double& d : degrees)
        d *= 360.0;
    PerAngle(state, degrees, [](double d) { return SinCosDegrees(d); });
}
BENCHMARK(SinCosOfDegrees);

void SinCosOfDegrees_Libm(benchmark::State& state)
{
    std::vector<double> degrees = WaveTurns();
    for (double& d : degrees)
        d *= 360.0;
    PerAngle(state, degrees, [](double d) {
        // As with turns, the conversion to radians belongs to the cost of the library's way.
        const double phi = d * (std::numbers::pi / 180.0);
        return SinCos{std::sin(phi), std::cos(phi)};
    });
}
BENCHMARK(SinCosOfDegrees_Libm);

template <double (*Phase)(double, double)>
void PhaseColumn(benchmark::State& state)
{
    SpectrumTables tables;
    AnalyzeHarmonics(Source, tables);
    // Runs over cells 0 to HighestHarmonic inclusive, 321 a pass; HarmonicCount has to equal that
    // for the item rate to be right.
    for (auto _ : state)
        for (int e = 0; e <= HighestHarmonic; ++e)
            benchmark::DoNotOptimize(Phase(double(tables.SinCoef[e]), double(tables.CosCoef[e])));
    state.SetItemsProcessed(state.iterations() * HarmonicCount);
}
// Takes the sine part first, as atan2 does, and gives -180 to 180 degrees: (1, 0) gives 90, (1, 1)
// gives 45 and (0, 0) gives 0.
double LibmPhase(double y, double x)
{
    return std::atan2(y, x) * 180.0 / std::numbers::pi;
}
BENCHMARK(PhaseColumn<Atan2Degrees>)->Name("Atan2Degrees");
BENCHMARK(PhaseColumn<LibmPhase>)->Name("Atan2Degrees_Libm");

void SineWave(benchmark::State& state)
{
    // The same 7.25 and 30 as in WaveTurns, so a whole wave can be set beside the per-angle rows.
    const WaveParameters wave{WaveShape::Sine, 7.25, 20000, 30.0, 0.5, 1};
    for (auto _ : state)
        benchmark::DoNotOptimize(MakeWave(wave));
}
BENCHMARK(SineWave)->Unit(benchmark::kMicrosecond);

template <void (*Order)(SpectrumTables&)>
void Ordering(benchmark::State& state)
{
    SpectrumTables analysed;
    AnalyzeHarmonics(Source, analysed);
    for (auto _ : state) {
        // Order changes the tables in place, so each iteration needs a fresh copy, or all but the
        // first would sort tables already in order. The copy is timed in both rows, which draws
        // their ratio a little towards 1.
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
    // The reference row also starts from AnalyzeHarmonics, so the two rows differ only in the
    // rebuild.
    AnalyzeHarmonics(Source, tables);
    SampleBlock approx;
    for (auto _ : state) {
        Rebuild(tables, static_cast<int>(state.range(0)), approx);
        benchmark::DoNotOptimize(approx);
    }
}
// The argument is the number of sinusoids to rebuild from: one, half and all of them, which shows
// how the cost grows with the count.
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
        // No fresh copy is needed here as in Ordering, because the analysis runs again on the
        // tables before each ordering.
        Analyze(Source, tables);
        Order(tables);
        Rebuild(tables, HighestHarmonic, approx);
        benchmark::DoNotOptimize(approx);
    }
}
BENCHMARK(Command<AnalyzeHarmonics, OrderByAmplitude, Resynthesize>)->Name("Command")->Unit(benchmark::kMicrosecond);
// All three steps come from the reference, so this ratio is for the whole chain and a slow step
// weighs more in it than a quick one.
BENCHMARK(Command<reference::Analyze, reference::Order, reference::Resynthesize>)
    ->Name("Command_Reference")
    ->Unit(benchmark::kMicrosecond);

}  // namespace

// Written out in place of the library's BENCHMARK_MAIN so that the run can be given its own
// reporter.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Initialize has already taken the flags it knows out of argv, so whatever is left is a
    // mistake and ends the run with 1 before anything is timed.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench_support::SpeedupReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
