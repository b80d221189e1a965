#include <cerrno>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QString>
#include <QTimer>

#include "cli/command.h"
#include "cli/loop_options.h"
#include "cli/signal_options.h"
#include "cli/stretch.h"
#include "files/atomic_file.h"
#include "playback/backend_messages.h"
#include "playback/background_player.h"
#include "playback/pitched_source.h"
#include "playback/process_exit.h"

namespace cli {

namespace {

constexpr double MillisecondsPerSecond = 1000.0;

// Qt's PulseAudio backend prints lines of its own when the server is missing
// or goes away; the player's error says it in one line, so they are left out.
void WithoutBackendChatter(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtDebugMsg || type == QtInfoMsg || playback::IsBackendMessage(message))
        return;
    std::fprintf(stderr, "harmonics-cli: %s\n", qPrintable(message));
}

QString PlaybackErrorText(playback::Error error, int rate)
{
    if (error == playback::Error::UnsupportedRate)
        return QStringLiteral("the audio output cannot play at %1 Hz").arg(rate);
    return playback::ErrorText(error);
}

// Plays what start starts at rate for seconds, then ends the process: 0 once the fade-out
// has played, 1 with one line on stderr when nothing can be played or the
// sound server stops answering (the player runs on a thread of its own, so a
// frozen server cannot hold this one). Leaves through playback::ExitProcess,
// as every program that has played must.
[[noreturn]] void PlayAndExit(const std::function<void(playback::BackgroundPlayer&)>& start, int rate, double seconds,
                              const std::string& announcement)
{
    qInstallMessageHandler(WithoutBackendChatter);
    QLoggingCategory::setFilterRules(QStringLiteral("qt.multimedia.*=false"));
    char name[] = "harmonics-cli";
    char* argv[] = {name, nullptr};
    int argc = 1;
    QCoreApplication app(argc, argv);

    playback::BackgroundPlayer player;
    bool stopAsked = false;
    QObject::connect(&player, &playback::BackgroundPlayer::errorOccurred, &app, [rate](playback::Error error) {
        std::fprintf(stderr, "harmonics-cli: %s\n", qPrintable(PlaybackErrorText(error, rate)));
        playback::ExitProcess(ExitFileError);
    });
    QObject::connect(&player, &playback::BackgroundPlayer::stateChanged, &app, [&](playback::LoopPlayer::State state) {
        if (state == playback::LoopPlayer::State::Playing && !stopAsked) {
            if (std::printf("%s\n", announcement.c_str()) < 0 || std::fflush(stdout) != 0) {
                std::fprintf(stderr, "harmonics-cli: cannot write standard output: %s\n",
                             files::CauseOf(errno).c_str());
                playback::ExitProcess(ExitFileError);
            }
            QTimer::singleShot(static_cast<int>(std::lround(seconds * MillisecondsPerSecond)), &player, [&] {
                stopAsked = true;
                player.Stop();
            });
        } else if (state == playback::LoopPlayer::State::Stopped && stopAsked) {
            playback::ExitProcess(ExitSuccess);
        }
    });
    start(player);
    playback::ExitProcess(app.exec());
}

int Run(std::span<const std::string> raw)
{
    const Arguments args(raw, LoopOptionsAnd({}));
    const LoopRequest loop = ParseLoop(args);
    const Stretch stretch = LoadStretch(loop.file, loop.stretch);
    CheckPitch(loop, stretch.Rate());
    const int rate = stretch.Rate();
    std::function<void(playback::BackgroundPlayer&)> start;
    if (loop.pitch) {
        // An endless sound: the player's stop and its fade-out end it.
        auto tone = std::make_shared<playback::PitchedSource>(rate, *loop.pitch, LoopPartials(stretch, loop));
        start = [tone, rate](playback::BackgroundPlayer& player) { player.StartFile(tone, 0, rate); };
    } else {
        start = [block = LoopBlock(stretch, loop), rate](playback::BackgroundPlayer& player) {
            player.Start(block, rate);
        };
    }
    const double seconds = loop.seconds;
    const std::string what = LoopText(loop);
    char duration[32];
    std::snprintf(duration, sizeof duration, "%g s", seconds);
    PlayAndExit(start, rate, seconds,
                "Playing " + std::string(duration) + " of " + what + " of " + SourceName(stretch.origin) + ", " +
                    SelectionText(stretch.origin) + ", at " + std::to_string(stretch.Rate()) + " Hz.");
}

}  // namespace

const RunFunction PlayRun = Run;

}  // namespace cli
