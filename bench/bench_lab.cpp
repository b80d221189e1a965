// harmonics-lab's window, offscreen, from a change to every view repainted
// into its image: a change of N, a move of the stretch, and the overview of a
// 1-hour 44.1 kHz stereo 16-bit WAV that the run writes first (about 635 MB,
// removed at the end); then moves and a drag in hour-long WAV, Ogg/Vorbis and
// MP3 files once their overview has been scanned (the compressed ones are
// written by the first benchmark that needs them, which takes minutes).

#include <benchmark/benchmark.h>
#include <sndfile.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <vector>

#include <QApplication>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include "analysis/angle_table.h"
#include "event_loop_gaps.h"
#include "lab/main_window.h"
#include "long_sound.h"
#include "window_wait.h"

namespace {

using bench_support::EventLoopGaps;
using bench_support::TempDir;

struct Fixture {
    std::filesystem::path demo;
    std::filesystem::path hour;  // written by the first benchmark that needs it
    bool hourWritten = false;
    std::filesystem::path folder;
    std::vector<bool> compressedWritten = std::vector<bool>(3, false);
};
Fixture* fixture = nullptr;

const std::filesystem::path& HourFile()
{
    if (!fixture->hourWritten) {
        std::cout << "writing a 1-hour 44.1 kHz stereo 16-bit WAV to " << fixture->hour << " ..." << std::endl;
        bench_support::WriteStereoWav(fixture->hour, bench_support::HourFrames);
        fixture->hourWritten = true;
    }
    return fixture->hour;
}

enum Container { Wav = 0, Vorbis = 1, Mp3 = 2 };

// The hour-long sound in the container, written on first use.
std::filesystem::path HourFileIn(int container)
{
    static const char* const Names[] = {"hour.wav", "hour.ogg", "hour.mp3"};
    static const int Formats[] = {SF_FORMAT_WAV | SF_FORMAT_PCM_16, SF_FORMAT_OGG | SF_FORMAT_VORBIS,
                                  SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III};
    if (container == Wav)
        return HourFile();
    const auto index = static_cast<std::size_t>(container);
    const std::filesystem::path path = fixture->folder / Names[index];
    if (!fixture->compressedWritten[index]) {
        std::cout << "writing a 1-hour 44.1 kHz stereo sound to " << path << " ..." << std::endl;
        bench_support::WriteStereo(path, bench_support::HourFrames, Formats[index]);
        fixture->compressedWritten[index] = true;
    }
    return path;
}

// The views beside the signal, one of which a benchmark brings to the front
// (the others are tabs behind it and cost nothing until shown).
enum Front { SpectrumFront, ErrorCurveFront, SpectrogramFront, ComponentsFront, TableFront };
constexpr const char* FrontDocks[] = {"spectrum", "errorCurve", "spectrogram", "components", "coefficients"};

// The demo sound open in a shown window, its overview done, with the view
// `front` brought forward.
class Window {
public:
    explicit Window(int front = SpectrumFront)
    {
        auto* dock = window_.findChild<QDockWidget*>(QString::fromLatin1(FrontDocks[front]));
        if (dock == nullptr)
            throw std::runtime_error("no such view");
        window_.show();
        dock->raise();
        QEventLoop loop;
        QObject::connect(&window_, &lab::MainWindow::overviewReady, &loop, &QEventLoop::quit);
        window_.OpenFile(QString::fromStdString(fixture->demo.string()));
        loop.exec();
        if (!bench_support::SessionOf(window_).State().IsOpen())
            throw std::runtime_error("cannot open the demo sound");
    }
    lab::MainWindow& operator*() { return window_; }
    lab::MainWindow* operator->() { return &window_; }

private:
    lab::MainWindow window_;
};

// N up and down by one: the sweep read, every view (signal, spectrum, error
// curve, overview, table rows) handed its data and those in sight repainted
// into their images, with each of the views beside the signal in front.
void ChangeN(benchmark::State& state)
{
    Window window(static_cast<int>(state.range(1)));
    bench_support::SessionOf(*window).SetOrder(state.range(0) != 0 ? analysis::Order::ByAmplitude :
                                                                     analysis::Order::ByHarmonic);
    int n = 40;
    for (auto _ : state) {
        n = n == 40 ? 41 : 40;
        bench_support::SessionOf(*window).SetN(n);
    }
}
BENCHMARK(ChangeN)
    ->ArgNames({"by_amplitude", "front"})
    ->ArgsProduct({{0, 1}, {SpectrumFront, ErrorCurveFront, SpectrogramFront, ComponentsFront, TableFront}})
    ->Unit(benchmark::kMillisecond);

using bench_support::WaitUntilShown;

// The stretch one frame on, as a drag does: 640 frames read and analysed,
// ordered, swept in both orders on the worker, then every view in sight
// repainted on the window's thread: from the request to the views shown.
void MoveStretch(benchmark::State& state)
{
    Window window(static_cast<int>(state.range(0)));
    bench_support::SessionOf(*window).SetN(40);
    std::int64_t start = 0;
    for (auto _ : state) {
        start = start < 20000 ? start + 1 : 0;
        bench_support::SessionOf(*window).SetStart(start);
        WaitUntilShown(*window);
    }
}
BENCHMARK(MoveStretch)->ArgName("front")->DenseRange(SpectrumFront, TableFront)->Unit(benchmark::kMillisecond);

// The file open in the window and its overview scan done (for a compressed
// file, the scan keeps the decoded samples that later moves read).
void OpenScanned(lab::MainWindow& window, const std::filesystem::path& path)
{
    QEventLoop loop;
    const auto connection = QObject::connect(&window, &lab::MainWindow::overviewReady, &loop, &QEventLoop::quit);
    window.OpenFile(QString::fromStdString(path.string()));
    loop.exec();
    QObject::disconnect(connection);
    WaitUntilShown(window);
    if (bench_support::SessionOf(window).State().Path() != path)
        throw std::runtime_error("cannot open " + path.string());
}

// Jumps backwards through the last minutes of the hour-long file, the case a
// decoder without exact seeking pays for most: from the request to every view
// shown.
void MoveStretchHour(benchmark::State& state)
{
    const std::filesystem::path path = HourFileIn(static_cast<int>(state.range(0)));
    lab::MainWindow window;
    window.show();
    OpenScanned(window, path);
    bench_support::SessionOf(window).SetN(40);
    constexpr std::int64_t Step = 997;
    const std::int64_t last = bench_support::HourFrames - analysis::SampleCount;
    std::int64_t start = last;
    for (auto _ : state) {
        start = start > last - 10'000'000 ? start - Step : last;
        bench_support::SessionOf(window).SetStart(start);
        WaitUntilShown(window);
    }
    if (bench_support::SessionOf(window).State().Start() != start)
        state.SkipWithError("the stretch shown is not the one asked for");
}
BENCHMARK(MoveStretchHour)
    ->ArgName("wav0_vorbis1_mp32")
    ->Arg(Wav)
    ->Arg(Vorbis)
    ->Arg(Mp3)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

// A 10-second drag back and forth over the whole hour of Ogg/Vorbis, a pointer
// move every 8 ms as a mouse reports them: the longest the window went without
// answering a timer that asks every few milliseconds, and whether the stretch
// shown when the drag stops is the one under the pointer.
void DragHour(benchmark::State& state)
{
    constexpr int MoveMs = 8;
    constexpr qint64 DragMs = 10'000;
    const std::filesystem::path path = HourFileIn(static_cast<int>(state.range(0)));
    lab::MainWindow window;
    window.show();
    OpenScanned(window, path);
    const std::int64_t last = bench_support::HourFrames - analysis::SampleCount;
    double longestGap = 0.0;
    bool landed = true;
    for (auto _ : state) {
        QEventLoop loop;
        QElapsedTimer drag;
        std::int64_t pointer = 0;
        QTimer mover;
        mover.setInterval(MoveMs);
        QObject::connect(&mover, &QTimer::timeout, [&] {
            const qint64 elapsed = drag.elapsed();
            if (elapsed >= DragMs) {
                mover.stop();
                loop.quit();
                return;
            }
            // Two sweeps over the file each way: a triangle in time.
            const double phase = std::fmod(static_cast<double>(elapsed) / (DragMs / 2.0), 1.0);
            const double across = phase < 0.5 ? 2.0 * phase : 2.0 - 2.0 * phase;
            pointer = std::llround(across * static_cast<double>(last));
            bench_support::SessionOf(window).SetStart(pointer);
        });
        const EventLoopGaps gaps;
        drag.start();
        mover.start();
        loop.exec();
        WaitUntilShown(window);
        longestGap = std::max(longestGap, gaps.LongestMs());
        landed = landed && bench_support::SessionOf(window).State().Start() == pointer;
    }
    state.counters["longest_gap_ms"] = longestGap;
    if (!landed)
        state.SkipWithError("the stretch shown when the drag stopped is not the one under the pointer");
}
BENCHMARK(DragHour)
    ->ArgName("vorbis1_mp32")
    ->Arg(Vorbis)
    ->Arg(Mp3)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// Opening the hour-long file until its overview is on screen, the event loop
// running throughout. open_ms is the opening itself (the first stretch read
// and shown); longest_gap_ms is, from the first event-loop pass after it to the
// overview shown, the longest the window went without answering a timer that
// asks every few milliseconds.
void OverviewHour(benchmark::State& state)
{
    const QString hour = QString::fromStdString(HourFile().string());
    lab::MainWindow window;
    window.show();
    double longestGap = 0.0;
    double longestOpen = 0.0;
    for (auto _ : state) {
        QEventLoop loop;
        const auto connection = QObject::connect(&window, &lab::MainWindow::overviewReady, &loop, &QEventLoop::quit);
        QElapsedTimer opening;
        opening.start();
        window.OpenFile(hour);
        WaitUntilShown(window);
        if (bench_support::SessionOf(window).State().Path() != HourFile())
            throw std::runtime_error("cannot open the hour-long file");
        longestOpen = std::max(longestOpen, static_cast<double>(opening.nsecsElapsed()) / 1e6);
        {
            const EventLoopGaps gaps;
            loop.exec();
            longestGap = std::max(longestGap, gaps.LongestMs());
        }
        QObject::disconnect(connection);
    }
    state.counters["open_ms"] = longestOpen;
    state.counters["longest_gap_ms"] = longestGap;
}
BENCHMARK(OverviewHour)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    analysis::SharedAngleTable();
    const TempDir dir;
    // Settings go to a folder of their own, not the user's.
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((dir.Path() / "config").string()));
    Fixture made{HARMONICS_DEMO_SOUND, dir.Path() / "hour.wav", false, dir.Path()};
    fixture = &made;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fixture = nullptr;
    return 0;
}
