// Plays a rebuild made by the core through LoopPlayer for a few seconds and
// exits: the end-to-end tests drive the player with it, under a sound server
// of their own.
//
//   playback_driver [--seconds S] [--rate R] [-n N] [--switch-to M] [--blocks-out FILE]
//
// Prints "started NS" (CLOCK_MONOTONIC nanoseconds, taken just before Start())
// on stdout. With --switch-to, the rebuild from M terms is handed over halfway,
// and "handed-over NS" printed just before SetBlock().
// --blocks-out receives the blocks played, 640 little-endian 16-bit samples each.
// On a player error: the message, alone on one line of stderr, and exit
// status 1. Ends through
// playback::ExitProcess, as every program that plays should.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <numbers>
#include <vector>

#include "analysis/decomposition.h"
#include "playback/backend_messages.h"
#include "playback/loop_player.h"
#include "playback/process_exit.h"

namespace {

constexpr int DefaultRate = 44100;
constexpr double DefaultSeconds = 2.0;
constexpr int DefaultTerms = 12;
constexpr int SourceHarmonics = 24;
constexpr double SourcePeak = 12000.0;

// A vowel-like stretch: harmonic h of the 640-sample period at amplitude 1/h,
// its phase h^2 / 7 rad, plus a slow wobble so that ordering by amplitude matters.
analysis::SampleBlock MakeSource()
{
    analysis::SampleBlock source;
    for (int j = 1; j <= analysis::SampleCount; ++j) {
        const double t = 2.0 * std::numbers::pi * (j - 1) / analysis::SampleCount;
        double value = 0.0;
        for (int h = 1; h <= SourceHarmonics; ++h)
            value += std::sin(h * t + h * h / 7.0) / h * (1.0 + 0.5 * std::cos(h));
        source[j] = static_cast<std::int16_t>(std::lround(SourcePeak * value / 2.5));
    }
    return source;
}

analysis::SampleBlock Rebuild(const analysis::SampleBlock& source, int terms)
{
    auto tables = std::make_unique<analysis::SpectrumTables>();
    analysis::SampleBlock approx;
    analysis::AnalyzeOrderRebuild(source, analysis::Order::ByAmplitude, terms, *tables, approx);
    return approx;
}

// "WHAT NS" on stdout, NS in CLOCK_MONOTONIC nanoseconds, for loop_check.py.
void PrintTime(const char* what, std::chrono::steady_clock::time_point when)
{
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(when.time_since_epoch()).count();
    std::printf("%s %lld\n", what, static_cast<long long>(ns));
    std::fflush(stdout);
}

bool WriteBlocks(const QString& path, const std::vector<analysis::SampleBlock>& blocks)
{
    std::ofstream out(path.toStdString(), std::ios::binary);
    for (const auto& block : blocks)
        for (const std::int16_t s : block) {
            const char bytes[2] = {static_cast<char>(s & 0xff), static_cast<char>((s >> 8) & 0xff)};
            out.write(bytes, 2);
        }
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char* argv[])
{
    playback::QuietBackendMessages();
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption secondsOption("seconds", "How long to play.", "S", QString::number(DefaultSeconds));
    const QCommandLineOption rateOption("rate", "Sample rate in Hz.", "R", QString::number(DefaultRate));
    const QCommandLineOption termsOption("n", "Terms of the rebuild.", "N", QString::number(DefaultTerms));
    const QCommandLineOption switchOption("switch-to", "Terms of the rebuild handed over halfway.", "M");
    const QCommandLineOption blocksOption("blocks-out", "File for the blocks played.", "FILE");
    parser.addOptions({secondsOption, rateOption, termsOption, switchOption, blocksOption});
    parser.process(app);

    const double seconds = parser.value(secondsOption).toDouble();
    const int rate = parser.value(rateOption).toInt();
    const analysis::SampleBlock source = MakeSource();
    std::vector<analysis::SampleBlock> blocks{Rebuild(source, parser.value(termsOption).toInt())};
    if (parser.isSet(switchOption))
        blocks.push_back(Rebuild(source, parser.value(switchOption).toInt()));
    if (parser.isSet(blocksOption) && !WriteBlocks(parser.value(blocksOption), blocks)) {
        std::fprintf(stderr, "playback_driver: cannot write %s\n", qPrintable(parser.value(blocksOption)));
        return 2;
    }

    playback::LoopPlayer player;
    int status = 0;
    QObject::connect(&player, &playback::LoopPlayer::errorOccurred, &app, [&](playback::Error error) {
        std::fprintf(stderr, "playback_driver: %s\n", qPrintable(playback::ErrorText(error)));
        status = 1;
        app.exit(status);
    });
    QObject::connect(&player, &playback::LoopPlayer::stateChanged, &app, [&](playback::LoopPlayer::State state) {
        if (state == playback::LoopPlayer::State::Stopped && status == 0)
            app.quit();
    });

    const auto started = std::chrono::steady_clock::now();
    if (!player.Start(blocks.front(), rate))
        playback::ExitProcess(1);
    PrintTime("started", started);

    const int playMs = static_cast<int>(std::lround(seconds * 1000.0));
    if (blocks.size() > 1)
        QTimer::singleShot(playMs / 2, &player, [&] {
            PrintTime("handed-over", std::chrono::steady_clock::now());
            player.SetBlock(blocks.back());
        });
    QTimer::singleShot(playMs, &player, [&] { player.Stop(); });
    playback::ExitProcess(app.exec());
}
