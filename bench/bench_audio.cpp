// Taking blocks out of sound files, and the whole-file overview, on a
// 1-hour 44.1 kHz stereo 16-bit WAV (about 635 MB) that the run writes into a
// temporary folder first and removes at the end. A 1-second file beside it
// shows that a block costs the same whatever the file's length.

#include <benchmark/benchmark.h>
#include <sndfile.h>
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
#include "speedup_reporter.h"

namespace {

constexpr int Rate = 44100;
constexpr int Channels = 2;
constexpr std::int64_t HourFrames = std::int64_t{Rate} * 3600;
constexpr std::int64_t SecondFrames = Rate;
constexpr std::int64_t WriteChunk = 1 << 16;
constexpr int EnvelopeColumns = 1920;

// A folder of its own, removed with its files.
class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "harmonics-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary folder");
        path_ = pattern;
    }
    ~TempDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Two detuned tones and a little noise, so that no two blocks are alike.
void WriteStereoWav(const std::filesystem::path& path, std::int64_t frames)
{
    SF_INFO info{};
    info.samplerate = Rate;
    info.channels = Channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> file(sf_open(path.c_str(), SFM_WRITE, &info), sf_close);
    if (!file)
        throw std::runtime_error(path.string() + ": " + sf_strerror(nullptr));
    std::vector<std::int16_t> chunk(static_cast<std::size_t>(WriteChunk) * Channels);
    std::uint32_t noise = 1;
    for (std::int64_t done = 0; done < frames;) {
        const std::int64_t count = std::min(WriteChunk, frames - done);
        for (std::int64_t f = 0; f < count; ++f) {
            const std::int64_t t = done + f;
            noise = noise * 1664525u + 1013904223u;
            const auto left = static_cast<int>((t * 37) % 20000) - 10000;
            const auto right = static_cast<int>((t * 53) % 16000) - 8000;
            const int jitter = static_cast<int>(noise >> 24) - 128;
            chunk[static_cast<std::size_t>(f * Channels)] = static_cast<std::int16_t>(left + jitter);
            chunk[static_cast<std::size_t>(f * Channels + 1)] = static_cast<std::int16_t>(right - jitter);
        }
        if (sf_writef_short(file.get(), chunk.data(), count) != count)
            throw std::runtime_error(path.string() + ": short write");
        done += count;
    }
}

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

void ReadBlockHour(benchmark::State& state) { ReadBlock(state, files->hour, static_cast<int>(state.range(0))); }
void ReadBlockSecond(benchmark::State& state) { ReadBlock(state, files->second, static_cast<int>(state.range(0))); }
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
BENCHMARK(EnvelopeHour)->ArgName("channel")->Arg(1)->Arg(audio::MixChannel)->Unit(benchmark::kMillisecond)->Iterations(3);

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
