// LoopPlayer's states and signals against a real sound server: run under
// with_pulse.sh (what it plays is checked by loop_check.py, not here).

#include <QCoreApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <memory>

#include "analysis/sample_block.h"
#include "playback/loop_player.h"
#include "playback/process_exit.h"
#include "playback/volume.h"

namespace {

using State = playback::LoopPlayer::State;

// Start takes this rate for the loop. The tests that change rate go to 48000, so the two values
// have to differ.
constexpr int Rate = 44100;
constexpr int StopTimeoutMs = 20000;  // the null sink may first work off what it rendered ahead

// Samples count from 1, so the loop runs from 1 up to and including SampleCount. Each step adds
// 40: j = 1 gives -12760 and j = 320 gives 0. The cast to 16 bits holds up to j = 1139, which
// gives 32760.
analysis::SampleBlock Ramp()
{
    analysis::SampleBlock block;
    for (int j = 1; j <= analysis::SampleCount; ++j)
        block[j] = static_cast<std::int16_t>(40 * j - 12800);
    return block;
}

// The spy keeps each emission as a list of QVariants. Unpacking the first argument of each gives
// one list in order of emission, so a single comparison checks which states came, how often and in
// what order.
QList<State> States(const QSignalSpy& spy)
{
    QList<State> states;
    for (const auto& arguments : spy)
        states.append(arguments.at(0).value<State>());
    return states;
}

}  // namespace

// QtTest runs the private slots as tests in the order declared here, and takes the rows for
// sliderPositionBecomesAGain from the slot ending in _data. Each test that plays builds its own
// player, so no state or volume carries over. The server's default sink is shared, though, which
// is why followsTheDefaultOutput sets it back.
class LoopPlayerTest : public QObject {
    Q_OBJECT

private slots:
    void rejectsARateThatIsNotPositive();
    void playsThenFadesOutAndStops();
    void startingAgainAtTheSameRateOnlyHandsOverTheBlock();
    void startingAtAnotherRateStartsAgain();
    void idleCallsChangeNothing();
    void volumeIsClampedAndKept();
    void destroyedWhilePlaying();
    void followsTheDefaultOutput();
    void sliderPositionBecomesAGain_data();
    void sliderPositionBecomesAGain();
};

void LoopPlayerTest::rejectsARateThatIsNotPositive()
{
    playback::LoopPlayer player;
    QSignalSpy errors(&player, &playback::LoopPlayer::errorOccurred);
    // No event loop runs between this call and the checks, so the refusal has to be complete,
    // signal included, by the time Start returns.
    QVERIFY(!player.Start(Ramp(), 0));
    QCOMPARE(player.CurrentState(), State::Stopped);
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.at(0).at(0).value<playback::Error>(), playback::Error::UnsupportedRate);
    QCOMPARE(player.ErrorString(), playback::ErrorText(playback::Error::UnsupportedRate));
}

void LoopPlayerTest::playsThenFadesOutAndStops()
{
    playback::LoopPlayer player;
    QSignalSpy states(&player, &playback::LoopPlayer::stateChanged);
    QSignalSpy errors(&player, &playback::LoopPlayer::errorOccurred);

    QVERIFY(player.Start(Ramp(), Rate));
    // Playing is expected as soon as Start returns, without waiting for events.
    QCOMPARE(player.CurrentState(), State::Playing);
    QCOMPARE(player.Rate(), Rate);
    player.Stop();
    QCOMPARE(player.CurrentState(), State::Stopping);
    player.Stop();  // a second stop while fading changes nothing
    // Stopped comes later than Stop(), after the fade, so this check keeps the event loop running
    // until it arrives or the time is up.
    QTRY_COMPARE_WITH_TIMEOUT(player.CurrentState(), State::Stopped, StopTimeoutMs);

    // Exactly three entries: the second Stop() must not have reported Stopping again.
    QCOMPARE(States(states), (QList<State>{State::Playing, State::Stopping, State::Stopped}));
    QCOMPARE(errors.count(), 0);
    QVERIFY(player.ErrorString().isEmpty());
}

void LoopPlayerTest::startingAgainAtTheSameRateOnlyHandsOverTheBlock()
{
    playback::LoopPlayer player;
    QVERIFY(player.Start(Ramp(), Rate));
    // The spy is made after the first Start, so the change to Playing is not in its count and even
    // one signal from the second Start shows up.
    QSignalSpy states(&player, &playback::LoopPlayer::stateChanged);
    analysis::SampleBlock other = Ramp();
    // One sample differs, -12760 becoming 0, so the second Start really has another block to hand
    // over.
    other[1] = 0;
    QVERIFY(player.Start(other, Rate));
    QCOMPARE(player.CurrentState(), State::Playing);
    QCOMPARE(states.count(), 0);

    player.Stop();
    QTRY_COMPARE_WITH_TIMEOUT(player.CurrentState(), State::Stopped, StopTimeoutMs);
}

void LoopPlayerTest::startingAtAnotherRateStartsAgain()
{
    playback::LoopPlayer player;
    QSignalSpy errors(&player, &playback::LoopPlayer::errorOccurred);
    QVERIFY(player.Start(Ramp(), Rate));
    // No Stop() in between: Start itself has to change the rate while the loop is playing.
    QVERIFY(player.Start(Ramp(), 48000));
    QCOMPARE(player.CurrentState(), State::Playing);
    QCOMPARE(player.Rate(), 48000);

    // Also from the fade-out: a start then begins a fresh loop.
    player.Stop();
    QCOMPARE(player.CurrentState(), State::Stopping);
    // The fade is still under way here, as the check above shows. Start must lead back to Playing
    // without waiting for Stopped.
    QVERIFY(player.Start(Ramp(), 48000));
    QCOMPARE(player.CurrentState(), State::Playing);

    player.Stop();
    QTRY_COMPARE_WITH_TIMEOUT(player.CurrentState(), State::Stopped, StopTimeoutMs);
    QCOMPARE(errors.count(), 0);
}

void LoopPlayerTest::idleCallsChangeNothing()
{
    playback::LoopPlayer player;
    QSignalSpy states(&player, &playback::LoopPlayer::stateChanged);
    player.Stop();
    // Handing over a block while stopped must not start playback.
    player.SetBlock(Ramp());
    QCOMPARE(player.CurrentState(), State::Stopped);
    QCOMPARE(states.count(), 0);
}

void LoopPlayerTest::volumeIsClampedAndKept()
{
    playback::LoopPlayer player;
    QCOMPARE(player.Volume(), 1.0);
    player.SetVolume(1.5);
    QCOMPARE(player.Volume(), 1.0);
    player.SetVolume(-0.25);
    QCOMPARE(player.Volume(), 0.0);
    // Set before Start, so the check after it shows that opening the output does not put the
    // volume back to 1.0.
    player.SetVolume(0.5);
    QVERIFY(player.Start(Ramp(), Rate));
    QCOMPARE(player.Volume(), 0.5);
    player.SetVolume(0.25);
    QCOMPARE(player.Volume(), 0.25);
    player.Stop();
    QTRY_COMPARE_WITH_TIMEOUT(player.CurrentState(), State::Stopped, StopTimeoutMs);
}

// The output is closed with the player, mid-loop; AddressSanitizer watches.
void LoopPlayerTest::destroyedWhilePlaying()
{
    // Held by pointer so that the player can be destroyed in the middle of the test, with events
    // processed both before and after.
    auto player = std::make_unique<playback::LoopPlayer>();
    QVERIFY(player->Start(Ramp(), Rate));
    QCoreApplication::processEvents();
    player.reset();
    // Events still queued when the player went are delivered now, and would show up if they
    // reached the destroyed object.
    QCoreApplication::processEvents();
}

// A second sink made the server's default while playing: the loop moves there.
void LoopPlayerTest::followsTheDefaultOutput()
{
    // Gives empty text on success and a message otherwise. QProcess::execute waits for pactl to
    // end and returns a negative number if it cannot be started or crashes, so those cases count
    // as failures too.
    const auto pactl = [](const QStringList& arguments) {
        const int status = QProcess::execute(QStringLiteral("pactl"), arguments);
        return status == 0 ? QString() : QStringLiteral("pactl %1: status %2").arg(arguments.join(' ')).arg(status);
    };
    playback::LoopPlayer player;
    QSignalSpy errors(&player, &playback::LoopPlayer::errorOccurred);
    QVERIFY(player.Start(Ramp(), Rate));
    // The test relies on the server starting with a default sink named "null".
    QCOMPARE(player.DeviceId(), QByteArray("null"));

    QString failure = pactl({"load-module", "module-null-sink", "sink_name=other"});
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    failure = pactl({"set-default-sink", "other"});
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // The server reports the new default in its own time, so the move is waited for. The loop must
    // still be playing after it.
    QTRY_COMPARE_WITH_TIMEOUT(player.DeviceId(), QByteArray("other"), StopTimeoutMs);
    QCOMPARE(player.CurrentState(), State::Playing);

    failure = pactl({"set-default-sink", "null"});
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QTRY_COMPARE_WITH_TIMEOUT(player.DeviceId(), QByteArray("null"), StopTimeoutMs);
    player.Stop();
    QTRY_COMPARE_WITH_TIMEOUT(player.CurrentState(), State::Stopped, StopTimeoutMs);
    QCOMPARE(errors.count(), 0);
}

// Known values of -ln(1 - v) / ln(100), within float's precision (Qt converts in float).
void LoopPlayerTest::sliderPositionBecomesAGain_data()
{
    QTest::addColumn<double>("position");
    QTest::addColumn<double>("gain");
    // At 0.9 the formula gives ln 10 / ln 100 = 0.5, and at 0.99 it gives ln 100 / ln 100 = 1. At
    // 1.0 the logarithm would be infinite, so from 0.99 up the gain has to stay at 1.
    QTest::newRow("silent") << 0.0 << 0.0;
    QTest::newRow("half way") << 0.5 << 0.150514997831990598;  // ln 2 / ln 100
    QTest::newRow("0.9: half the gain") << 0.9 << 0.5;
    QTest::newRow("0.99 and up: full") << 0.99 << 1.0;
    QTest::newRow("full") << 1.0 << 1.0;
    QTest::newRow("above: clamped") << 1.5 << 1.0;
    QTest::newRow("below: clamped") << -0.5 << 0.0;
}

void LoopPlayerTest::sliderPositionBecomesAGain()
{
    constexpr double FloatTolerance = 1e-6;
    QFETCH(double, position);
    QFETCH(double, gain);
    const double got = playback::GainForLoudness(position);
    // On failure the value is printed with 17 digits, enough to tell any two doubles apart.
    QVERIFY2(std::abs(got - gain) <= FloatTolerance, qPrintable(QString::number(got, 'g', 17)));
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    LoopPlayerTest test;
    // qExec returns 0 when all tests pass, and that result is what ExitProcess is given.
    playback::ExitProcess(QTest::qExec(&test, argc, argv));
}

#include "tst_loop_player.moc"
