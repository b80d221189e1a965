// harmonics-cli track's core on a 1-hour 44.1 kHz stereo 16-bit WAV (about
// 635 MB, written into a temporary folder first and removed at the end): the
// time per stretch on one thread and on two, and the peak memory of tracking
// a whole 10-minute and a whole 1-hour file, each in a child process of its
// own so that one run's memory cannot hide in another's.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <iostream>

#include "audio/track.h"
#include "long_sound.h"
#include "speedup_reporter.h"

namespace {

using bench_support::HourFrames;
using bench_support::LongSoundRate;
constexpr std::int64_t TenMinuteFrames = std::int64_t{LongSoundRate} * 600;
constexpr std::int64_t TimedStretches = 1500;  // per iteration, from the middle of the hour

struct Files {
    std::filesystem::path hour;
    std::filesystem::path tenMinutes;
};

const Files* files = nullptr;  // set by main before the benchmarks run

// TimedStretches stretches of H = 640 from the middle of the hour on K threads.
void TrackHour(benchmark::State& state)
{
    const int threads = static_cast<int>(state.range(0));
    audio::SoundFile file(files->hour);
    const std::int64_t from = HourFrames / 2;
    const audio::StretchRange range{from, from + TimedStretches * analysis::SampleCount, analysis::SampleCount, 1};
    std::int64_t rows = 0;
    for (auto _ : state) {
        audio::TrackFile(file, range, threads, [&](std::int64_t, const analysis::StretchSummary& row) {
            benchmark::DoNotOptimize(row);
            ++rows;
        });
    }
    state.SetItemsProcessed(rows);
    state.counters["ms_per_stretch"] = benchmark::Counter(static_cast<double>(rows) / 1000.0,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// The CPU column is the whole process's, every thread's: with as much CPU per
// iteration on two threads as on one, they do not get in each other's way.
BENCHMARK(TrackHour)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The whole file at H = 640 on two threads in a child, which reports its own
// peak resident set through a pipe.
void TrackWholeFilePeakMemory(benchmark::State& state, const std::filesystem::path& path)
{
    long peakKiB = 0;
    for (auto _ : state) {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        const pid_t child = fork();
        if (child == 0) {
            close(pipeEnds[0]);
            audio::SoundFile file(path);
            const audio::StretchRange range{0, file.Info().frames, analysis::SampleCount, 1};
            std::int64_t rows = 0;
            audio::TrackFile(file, range, 2, [&](std::int64_t, const analysis::StretchSummary&) { ++rows; });
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            const long peak = rows == audio::StretchCount(range) ? usage.ru_maxrss : -1;
            const bool sent = write(pipeEnds[1], &peak, sizeof peak) == sizeof peak;
            _exit(sent ? 0 : 1);
        }
        close(pipeEnds[1]);
        long peak = -1;
        const bool received = read(pipeEnds[0], &peak, sizeof peak) == sizeof peak;
        close(pipeEnds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        if (!received || peak < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the child did not track the whole file");
            return;
        }
        peakKiB = peak;
    }
    state.counters["peak_rss_MiB"] = static_cast<double>(peakKiB) / 1024.0;
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
}

void PeakMemoryTenMinutes(benchmark::State& state)
{
    TrackWholeFilePeakMemory(state, files->tenMinutes);
}
void PeakMemoryHour(benchmark::State& state)
{
    TrackWholeFilePeakMemory(state, files->hour);
}
BENCHMARK(PeakMemoryTenMinutes)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(PeakMemoryHour)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    const bench_support::TempDir dir;
    const Files made{dir.Path() / "hour.wav", dir.Path() / "ten-minutes.wav"};
    std::cout << "writing a 1-hour and a 10-minute 44.1 kHz stereo 16-bit WAV to " << dir.Path() << " ..." << std::endl;
    bench_support::WriteStereoWav(made.hour, HourFrames);
    bench_support::WriteStereoWav(made.tenMinutes, TenMinuteFrames);
    files = &made;
    return bench_support::RunWithSpeedups(argc, argv);
}
