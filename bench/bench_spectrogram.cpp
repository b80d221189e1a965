// harmonics-lab's spectrogram and its following of the sound, offscreen: the
// visible spectrogram (1000 columns, one stretch each) of a 10-second and of
// a one-hour 44.1 kHz stereo 16-bit WAV, computed from nothing kept and shown
// in the view, on one thread and on two, with the longest the event loop went
// without answering meanwhile; and one update of every view of the window as
// the stretch follows the play head. The WAVs are written first (the hour
// about 635 MB) and removed at the end.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>

#include <QApplication>
#include <QDockWidget>
#include <QEventLoop>

#include "analysis/angle_table.h"
#include "event_loop_gaps.h"
#include "lab/main_window.h"
#include "lab/overview_view.h"
#include "lab/session_controller.h"
#include "lab/spectrogram_controller.h"
#include "lab/spectrogram_view.h"
#include "long_sound.h"
#include "window_wait.h"

namespace {

using bench_support::EventLoopGaps;
using bench_support::LongSoundRate;
using bench_support::TempDir;

constexpr int Columns = 1000;
constexpr int ViewHeight = 400;
// The play head moves this far between two looks at it (25 ms at 44.1 kHz).
constexpr std::int64_t FollowStep = LongSoundRate / 40;

std::filesystem::path* folder = nullptr;  // set by main before the benchmarks run

// The WAV of that many seconds, written the first time it is asked for.
std::filesystem::path Sound(std::int64_t seconds)
{
    const std::filesystem::path path = *folder / ("sound" + std::to_string(seconds) + ".wav");
    if (!std::filesystem::exists(path)) {
        std::cout << "writing a " << seconds << "-second 44.1 kHz stereo WAV to " << path << " ..." << std::endl;
        bench_support::WriteStereoWav(path, seconds * LongSoundRate);
    }
    return path;
}

// Shows view with a plot area `columns` pixels wide for a file of `frames` frames.
void ShowWithColumns(lab::SpectrogramView& view, std::int64_t frames, int columns)
{
    view.SetFile(frames, LongSoundRate);
    view.resize(columns, ViewHeight);
    view.show();
    view.resize(2 * columns - view.Area().width(), ViewHeight);  // the axes' margins added
    if (view.ColumnCount() != columns)
        throw std::runtime_error("the view has " + std::to_string(view.ColumnCount()) + " columns");
}

// The spectrogram of the whole file in 1000 columns, from a new file to the
// last column's own stretch shown in the view, nothing kept from before:
// longest_wait_ms is the longest the event loop went without answering.
void VisibleSpectrogram(benchmark::State& state)
{
    const std::int64_t seconds = state.range(0);
    const auto threads = static_cast<int>(state.range(1));
    const std::filesystem::path path = Sound(seconds);
    const std::int64_t frames = seconds * LongSoundRate;
    lab::SpectrogramView view;
    ShowWithColumns(view, frames, Columns);
    double longestWait = 0.0;
    for (auto _ : state) {
        // Connected as the window connects its own.
        lab::SpectrogramController controller;
        controller.Computer().SetThreads(threads);
        QObject::connect(&view, &lab::SpectrogramView::columnsWanted, &controller,
                         &lab::SpectrogramController::SetView);
        QObject::connect(&controller, &lab::SpectrogramController::columnsChanged, &view,
                         &lab::SpectrogramView::SetColumns);
        QEventLoop loop;
        QObject::connect(&controller, &lab::SpectrogramController::columnsChanged, &loop,
                         [&](const std::shared_ptr<const lab::SpectrogramColumns>& columns) {
                             if (columns->Complete())
                                 loop.quit();
                         });
        QObject::connect(&controller, &lab::SpectrogramController::failed, &loop, [&](const QString& message) {
            state.SkipWithError(message.toStdString().c_str());
            loop.quit();
        });
        const EventLoopGaps gaps;
        controller.SetFile(path, frames);
        view.SetFile(frames, LongSoundRate);  // asks the controller for its columns
        loop.exec();
        longestWait = std::max(longestWait, gaps.LongestMs());
        if (!view.Columns() || !view.Columns()->Complete())
            state.SkipWithError("the view does not show every column");
    }
    state.counters["longest_wait_ms"] = longestWait;
    state.counters["per_column_ms"] = benchmark::Counter(static_cast<double>(state.iterations()) * Columns / 1000.0,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(VisibleSpectrogram)
    ->ArgNames({"seconds", "threads"})
    ->Args({10, 1})
    ->Args({10, 2})
    ->Args({3600, 1})
    ->Args({3600, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

using bench_support::SessionOf;
using bench_support::WaitUntilShown;

// One step of following: the stretch where the play head now is, read and
// analysed on the worker, then every view (signal, spectrum, error curve,
// table, overview, spectrogram with its mark) handed its data and repainted.
// zoomed: the overview (and so the spectrogram) zoomed in four steps, so that
// following scrolls them and new columns are computed in the background.
void FollowingUpdate(benchmark::State& state)
{
    lab::MainWindow window;
    window.resize(1280, 860);
    window.show();
    window.OpenFile(QString::fromStdString(Sound(10).string()));
    WaitUntilShown(window);
    if (!SessionOf(window).State().IsOpen())
        throw std::runtime_error("cannot open the 10-second sound");
    if (auto* dock = qobject_cast<QDockWidget*>(window.findChild<lab::SpectrogramView*>()->parentWidget()))
        dock->raise();
    QCoreApplication::processEvents();
    if (state.range(0) != 0)
        window.findChild<lab::OverviewView*>()->ZoomAround(0, 4);
    std::int64_t start = 0;
    for (auto _ : state) {
        start = start + FollowStep < SessionOf(window).State().LastStart() ? start + FollowStep : 0;
        SessionOf(window).SetStart(start);
        WaitUntilShown(window);
    }
    if (SessionOf(window).State().Start() != start)
        state.SkipWithError("the stretch shown is not the one asked for");
}
BENCHMARK(FollowingUpdate)->ArgName("zoomed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const TempDir dir;
    // The window's saved settings go here, not into the user's.
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((dir.Path() / "config").string()));
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    analysis::SharedAngleTable();
    std::filesystem::path made = dir.Path();
    folder = &made;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    folder = nullptr;
    return 0;
}
