// The core's speed timed with the C++ library's clock alone, for targets that
// Google Benchmark is not built for (WebAssembly under node), and natively
// beside them by the same measure so that the builds compare: the analysis, a
// whole command (analysis, ordering, rebuild from 320) and a whole
// decomposition (both sweeps) of one demo-like block. Prints "name
// microseconds" per block, the median of Rounds rounds of about RoundSeconds
// each, in CPU time: the machine may be shared.

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

#include "analysis/analysis.h"
#include "demo_like_block.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
// node's own count: the C library's clock() is wall time under emscripten.
EM_JS(double, CpuMicroseconds, (), {
    const used = process.cpuUsage();
    return used.user + used.system;
});
#else
static double CpuMicroseconds()
{
    return static_cast<double>(std::clock()) * (1e6 / CLOCKS_PER_SEC);
}
#endif

namespace {

using namespace analysis;

constexpr int Rounds = 7;
constexpr double RoundSeconds = 0.3;

const SampleBlock Source = bench_support::DemoLikeBlock();

// What each timed step leaves behind, read at the end so that no step can be left out.
volatile std::int64_t Sink = 0;

template <typename Step>
double MedianMicroseconds(Step step)
{
    step();  // the angle table is built once, outside the rounds
    const double start = CpuMicroseconds();
    step();
    const double once = std::max(CpuMicroseconds() - start, 1.0);
    const int perRound = std::max(1, static_cast<int>(RoundSeconds * 1e6 / once));
    std::vector<double> rounds;
    for (int r = 0; r < Rounds; ++r) {
        const double begin = CpuMicroseconds();
        for (int i = 0; i < perRound; ++i)
            step();
        rounds.push_back((CpuMicroseconds() - begin) / perRound);
    }
    std::nth_element(rounds.begin(), rounds.begin() + Rounds / 2, rounds.end());
    return rounds[Rounds / 2];
}

}  // namespace

int main()
{
    SpectrumTables tables;
    SampleBlock approx;
    auto decomposition = std::make_unique<Decomposition>();
    const double analyze = MedianMicroseconds([&] {
        AnalyzeHarmonics(Source, tables);
        Sink = Sink + (tables.Power[1] > 0.0f);
    });
    const double command = MedianMicroseconds([&] {
        AnalyzeHarmonics(Source, tables);
        OrderByAmplitude(tables);
        Resynthesize(tables, HighestHarmonic, approx);
        Sink = Sink + approx[1];
    });
    const double decompose = MedianMicroseconds([&] {
        Decompose(Source, *decomposition);
        Sink = Sink + decomposition->sweep.Point(Order::ByAmplitude, HighestHarmonic).maxError;
    });
    std::printf("Analyze %.1f\nCommand %.1f\nDecompose %.1f\n", analyze, command, decompose);
    return Sink == -1 ? 1 : 0;
}
