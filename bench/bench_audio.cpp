// Taking blocks out of sound files, and the whole-file overview, on a
// 1-hour 44.1 kHz stereo 16-bit WAV (about 635 MB) that the run writes into a
// temporary folder first and removes at the end. A 1-second file beside it
// shows that a block costs the same whatever the file's length.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

#include "audio/overview.h"
#include "audio/sound_file.h"
#include "long_sound.h"
#include "speedup_reporter.h"

namespace {

using bench_support::HourFrames;
using bench_support::TempDir;
using bench_support::WriteStereoWav;
constexpr std::int64_t SecondFrames = bench_support::LongSoundRate;
constexpr int EnvelopeColumns = 1920;

struct Files {
    std::filesystem::path hour;
    std::filesystem::path second;
};

// Set by main before the benchmarks run.
const Files* files = nullptr;

// A block from a new place each time: one seek and one read of 640 frames.
void ReadBlock(benchmark::State& state, const std::filesystem::path& path, int channel)
{
    audio::SoundFile file(path);
    const std::int64_t last = file.Info().frames - analysis::SampleCount;
    std::mt19937_64 rng(640);
    std::uniform_int_distribution<std::int64_t> start(0, last);
    for (auto _ : state) {
        const analysis::SampleBlock block = file.ReadBlock(start(rng), channel);
        benchmark::DoNotOptimize(block);
    }
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
}

void ReadBlockHour(benchmark::State& state)
{
    ReadBlock(state, files->hour, static_cast<int>(state.range(0)));
}
void ReadBlockSecond(benchmark::State& state)
{
    ReadBlock(state, files->second, static_cast<int>(state.range(0)));
}
BENCHMARK(ReadBlockHour)->ArgName("channel")->Arg(1)->Arg(audio::MixChannel)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReadBlockSecond)->ArgName("channel")->Arg(1)->Arg(audio::MixChannel)->Unit(benchmark::kMicrosecond);

// Opening the file (its header parsed) and taking one block: the whole cost
// of a command-line selection.
void OpenAndReadBlockHour(benchmark::State& state)
{
    for (auto _ : state) {
        const analysis::SampleBlock block = audio::ReadSelection(files->hour, {.start = HourFrames / 2});
        benchmark::DoNotOptimize(block);
    }
}
BENCHMARK(OpenAndReadBlockHour)->Unit(benchmark::kMicrosecond);

void EnvelopeHour(benchmark::State& state)
{
    audio::SoundFile file(files->hour);
    for (auto _ : state) {
        auto envelope = audio::ComputeEnvelope(file, static_cast<int>(state.range(0)), EnvelopeColumns);
        benchmark::DoNotOptimize(envelope);
    }
    state.counters["columns"] = EnvelopeColumns;
}
BENCHMARK(EnvelopeHour)
    ->ArgName("channel")
    ->Arg(1)
    ->Arg(audio::MixChannel)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void LoudestStretchHour(benchmark::State& state)
{
    audio::SoundFile file(files->hour);
    for (auto _ : state) {
        auto start = audio::FindLoudestStretch(file, audio::MixChannel);
        benchmark::DoNotOptimize(start);
    }
}
BENCHMARK(LoudestStretchHour)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    const TempDir dir;
    const Files made{dir.Path() / "hour.wav", dir.Path() / "second.wav"};
    std::cout << "writing a 1-hour 44.1 kHz stereo 16-bit WAV to " << made.hour << " ..." << std::endl;
    WriteStereoWav(made.hour, HourFrames);
    WriteStereoWav(made.second, SecondFrames);
    files = &made;
    return bench_support::RunWithSpeedups(argc, argv);
}
