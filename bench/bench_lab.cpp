// harmonics-lab's window, offscreen, from a change to every view repainted
// into its image: a change of N, a move of the stretch, and the overview of a
// 1-hour 44.1 kHz stereo 16-bit WAV that the run writes first (about 635 MB,
// removed at the end).

#include <benchmark/benchmark.h>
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
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include "analysis/angle_table.h"
#include "lab/main_window.h"
#include "long_sound.h"

namespace {

using bench_support::TempDir;
constexpr int TickMs = 5;  // how often the event loop is asked to answer while the overview is made

struct Fixture {
    std::filesystem::path demo;
    std::filesystem::path hour;  // written by the first benchmark that needs it
    bool hourWritten = false;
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

// The demo sound open in a shown window, its overview done.
class Window {
public:
    Window()
    {
        window_.show();
        QEventLoop loop;
        QObject::connect(&window_, &lab::MainWindow::overviewReady, &loop, &QEventLoop::quit);
        window_.OpenFile(QString::fromStdString(fixture->demo.string()));
        loop.exec();
        if (!window_.State().IsOpen())
            throw std::runtime_error("cannot open the demo sound");
    }
    lab::MainWindow& operator*() { return window_; }
    lab::MainWindow* operator->() { return &window_; }

private:
    lab::MainWindow window_;
};

// N up and down by one: the sweep read, every view (signal, spectrum, error
// curve, overview, table rows) handed its data and repainted into its image.
void ChangeN(benchmark::State& state)
{
    Window window;
    window->SetOrder(state.range(0) != 0 ? analysis::Order::ByAmplitude : analysis::Order::ByHarmonic);
    int n = 40;
    for (auto _ : state) {
        n = n == 40 ? 41 : 40;
        window->SetN(n);
    }
}
BENCHMARK(ChangeN)->ArgName("by_amplitude")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Runs the event loop until every stretch the window was asked for is shown.
void WaitUntilShown(lab::MainWindow& window)
{
    if (!window.Controller()->Busy())
        return;
    QEventLoop loop;
    const auto connection =
        QObject::connect(window.Controller(), &lab::SessionController::idle, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(connection);
}

// The stretch one frame on, as a drag does: 640 frames read and analysed,
// ordered, swept in both orders on the worker, then every view repainted on
// the window's thread: from the request to the views shown.
void MoveStretch(benchmark::State& state)
{
    Window window;
    window->SetN(40);
    std::int64_t start = 0;
    for (auto _ : state) {
        start = start < 20000 ? start + 1 : 0;
        window->SetStart(start);
        WaitUntilShown(*window);
    }
}
BENCHMARK(MoveStretch)->Unit(benchmark::kMillisecond);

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
        QElapsedTimer sinceTick;
        QTimer ticker;
        ticker.setInterval(TickMs);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            if (sinceTick.isValid())
                longestGap = std::max(longestGap, static_cast<double>(sinceTick.nsecsElapsed()) / 1e6);
            sinceTick.start();
        });
        const auto connection = QObject::connect(&window, &lab::MainWindow::overviewReady, &loop, &QEventLoop::quit);
        QElapsedTimer opening;
        opening.start();
        window.OpenFile(hour);
        WaitUntilShown(window);
        if (window.State().Path() != HourFile())
            throw std::runtime_error("cannot open the hour-long file");
        longestOpen = std::max(longestOpen, static_cast<double>(opening.nsecsElapsed()) / 1e6);
        ticker.start();
        loop.exec();
        ticker.stop();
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
    Fixture made{HARMONICS_DEMO_SOUND, dir.Path() / "hour.wav"};
    fixture = &made;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fixture = nullptr;
    return 0;
}
