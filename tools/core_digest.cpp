// Prints everything the core computes for some blocks, every float and double
// as its bits: the tables in both orders, the sweep's points and the rebuilt
// blocks of every N, an edited and switched decomposition, and each block's
// summary. Two builds of the core agree to the bit exactly when their
// outputs are the same bytes, whatever the processor or arithmetic.
//
//   core_digest [SOUND]   (SOUND read at the classic fixed positions; default: waves only)

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "analysis/analysis.h"
#include "analysis/stretch_summary.h"

namespace {

using namespace analysis;

template <typename T>
unsigned long long BitsOf(T v)
{
    static_assert(sizeof(T) <= sizeof(unsigned long long));
    unsigned long long bits = 0;
    std::memcpy(&bits, &v, sizeof v);
    return bits;
}

void PrintBlock(const char* what, const SampleBlock& block)
{
    std::printf("%s", what);
    for (int j = 1; j <= SampleCount; ++j)
        std::printf(" %d", block[j]);
    std::printf("\n");
}

void PrintTables(const char* what, const SpectrumTables& t)
{
    for (int e = 0; e <= HighestHarmonic; ++e)
        std::printf("%s %d %08llx %08llx %08llx %08llx\n", what, e, BitsOf(t.CosCoef[e]), BitsOf(t.SinCoef[e]),
                    BitsOf(t.Power[e]), BitsOf(t.Harmonic[e]));
}

void PrintDecomposition(const std::string& name, const Decomposition& d)
{
    std::printf("== %s\n", name.c_str());
    PrintBlock("source", d.source);
    PrintTables("by-harmonic", d.byHarmonic);
    PrintTables("by-amplitude", d.byAmplitude);
    SampleBlock rebuilt;
    for (const Order order : BothOrders) {
        for (int n = 1; n <= HighestHarmonic; ++n) {
            const SweepPoint& p = d.sweep.Point(order, n);
            std::printf("sweep %s %d %016llx %d %08llx\n", std::string(OrderKey(order)).c_str(), n, BitsOf(p.rms),
                        p.maxError, BitsOf(p.harmonic));
            d.sweep.Rebuilt(order, n, rebuilt);
            PrintBlock("rebuilt", rebuilt);
        }
    }
    const StretchSummary s = Summarize(d);
    std::printf("summary %016llx %d %016llx", BitsOf(s.rms), s.loudestHarmonic, BitsOf(s.loudestAmplitude));
    for (const auto& within : {s.within10Percent, s.within1Percent})
        for (const auto& n : within)
            std::printf(" %d", n ? *n : -1);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv)
{
    auto d = std::make_unique<Decomposition>();
    if (argc > 1) {
        Decompose(LoadSourceSamples(argv[1]), *d);
        PrintDecomposition("sound", *d);
        Shaping shaping;
        shaping.edits[3] = Edit{1234.5, 90.0};
        shaping.edits[17] = Edit{0.0, 0.0};
        shaping.switches.muted.set(5);
        Decompose(LoadSourceSamples(argv[1]), shaping, *d);
        PrintDecomposition("sound, edited and switched", *d);
    }
    for (const WaveShape shape : AllWaveShapes) {
        WaveParameters w;
        w.shape = shape;
        w.cycles = 7.25;
        w.amplitude = 20000;
        w.phaseDeg = 30.0;
        Decompose(MakeWave(w), *d);
        PrintDecomposition("wave " + std::string(WaveName(shape)), *d);
    }
    return 0;
}
