// LoopPlayer's states and signals against a real sound server: run under
// with_pulse.sh (what it plays is checked by loop_check.py, not here).

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "analysis/sample_block.h"
#include "playback/loop_player.h"
#include "playback/process_exit.h"

namespace {

using State = playback::LoopPlayer::State;

constexpr int Rate = 44100;
constexpr int StopTimeoutMs = 20000;  // the null sink may first work off what it rendered ahead

analysis::SampleBlock Ramp()
{
    analysis::SampleBlock block;
    for (int j = 1; j <= analysis::SampleCount; ++j)
        block[j] = static_cast<std::int16_t>(40 * j - 12800);
    return block;
}

QList<State> States(const QSignalSpy& spy)
{
    QList<State> states;
    for (const auto& arguments : spy)
        states.append(arguments.at(0).value<State>());
    return states;
}

}  // namespace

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
};

void LoopPlayerTest::rejectsARateThatIsNotPositive()
{
    playback::LoopPlayer player;
    QSignalSpy errors(&player, &playback::LoopPlayer::errorOccurred);
    QVERIFY(!player.start(Ramp(), 0));
    QCOMPARE(player.state(), State::Stopped);
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.at(0).at(0).toString(), player.errorString());
    QVERIFY(player.errorString().contains("0 Hz"));
}

void LoopPlayerTest::playsThenFadesOutAndStops()
{
    playback::LoopPlayer player;
    QSignalSpy states(&player, &playback::LoopPlayer::stateChanged);
    QSignalSpy errors(&player, &playback::LoopPlayer::errorOccurred);

    QVERIFY(player.start(Ramp(), Rate));
    QCOMPARE(player.state(), State::Playing);
    QCOMPARE(player.rate(), Rate);
    player.stop();
    QCOMPARE(player.state(), State::Stopping);
    player.stop();  // a second stop while fading changes nothing
    QTRY_COMPARE_WITH_TIMEOUT(player.state(), State::Stopped, StopTimeoutMs);

    QCOMPARE(States(states), (QList<State>{State::Playing, State::Stopping, State::Stopped}));
    QCOMPARE(errors.count(), 0);
    QVERIFY(player.errorString().isEmpty());
}

void LoopPlayerTest::startingAgainAtTheSameRateOnlyHandsOverTheBlock()
{
    playback::LoopPlayer player;
    QVERIFY(player.start(Ramp(), Rate));
    QSignalSpy states(&player, &playback::LoopPlayer::stateChanged);
    analysis::SampleBlock other = Ramp();
    other[1] = 0;
    QVERIFY(player.start(other, Rate));
    QCOMPARE(player.state(), State::Playing);
    QCOMPARE(states.count(), 0);

    player.stop();
    QTRY_COMPARE_WITH_TIMEOUT(player.state(), State::Stopped, StopTimeoutMs);
}

void LoopPlayerTest::startingAtAnotherRateStartsAgain()
{
    playback::LoopPlayer player;
    QSignalSpy errors(&player, &playback::LoopPlayer::errorOccurred);
    QVERIFY(player.start(Ramp(), Rate));
    QVERIFY(player.start(Ramp(), 48000));
    QCOMPARE(player.state(), State::Playing);
    QCOMPARE(player.rate(), 48000);

    // Also from the fade-out: a start then begins a fresh loop.
    player.stop();
    QCOMPARE(player.state(), State::Stopping);
    QVERIFY(player.start(Ramp(), 48000));
    QCOMPARE(player.state(), State::Playing);

    player.stop();
    QTRY_COMPARE_WITH_TIMEOUT(player.state(), State::Stopped, StopTimeoutMs);
    QCOMPARE(errors.count(), 0);
}

void LoopPlayerTest::idleCallsChangeNothing()
{
    playback::LoopPlayer player;
    QSignalSpy states(&player, &playback::LoopPlayer::stateChanged);
    player.stop();
    player.setBlock(Ramp());
    QCOMPARE(player.state(), State::Stopped);
    QCOMPARE(states.count(), 0);
}

void LoopPlayerTest::volumeIsClampedAndKept()
{
    playback::LoopPlayer player;
    QCOMPARE(player.volume(), 1.0);
    player.setVolume(1.5);
    QCOMPARE(player.volume(), 1.0);
    player.setVolume(-0.25);
    QCOMPARE(player.volume(), 0.0);
    player.setVolume(0.5);
    QVERIFY(player.start(Ramp(), Rate));
    QCOMPARE(player.volume(), 0.5);
    player.setVolume(0.25);
    QCOMPARE(player.volume(), 0.25);
    player.stop();
    QTRY_COMPARE_WITH_TIMEOUT(player.state(), State::Stopped, StopTimeoutMs);
}

// The output is closed with the player, mid-loop; AddressSanitizer watches.
void LoopPlayerTest::destroyedWhilePlaying()
{
    auto player = std::make_unique<playback::LoopPlayer>();
    QVERIFY(player->start(Ramp(), Rate));
    QCoreApplication::processEvents();
    player.reset();
    QCoreApplication::processEvents();
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    LoopPlayerTest test;
    playback::ExitProcess(QTest::qExec(&test, argc, argv));
}

#include "tst_loop_player.moc"
