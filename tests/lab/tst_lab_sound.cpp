// The lab's sound, offscreen, through a stand-in output that keeps what the
// window hands it: the actions and their states, the loop following every
// control while it plays, Space as the source/rebuild switch, a failure to
// play shown in the status bar, and the volume kept in the settings.
//
// The slots named *RealOutput* play through the program's own output and need
// a sound server of their own: run under with_pulse.sh (which they freeze,
// stop and start again through its --daemon actions); elsewhere they skip.

#include <functional>
#include <memory>
#include <vector>

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include "analysis/decomposition.h"
#include "audio/sound_file.h"
#include "lab/coefficient_table.h"
#include "lab/control_panel.h"
#include "lab/exploration.h"
#include "lab/loop_output.h"
#include "lab/main_window.h"
#include "lab/overview_view.h"
#include "lab/playback_controller.h"
#include "lab/preset_actions.h"
#include "lab/session_controller.h"
#include "lab/sound_output.h"
#include "lab_test_support.h"
#include "playback/error.h"
#include "playback/pitched_tone.h"
#include "playback/process_exit.h"

using analysis::Order;
using lab::MainWindow;

namespace {

// Keeps every call; Start fails as the real player does with no device when asked to.
class RecordingOutput : public lab::SoundOutput {
public:
    struct Log {
        std::vector<int> startRates;
        std::vector<analysis::SampleBlock> handed;                    // by Start and SetBlock, in order
        std::vector<std::int64_t> fileFirsts;                         // by StartFile
        std::vector<std::shared_ptr<playback::FrameSource>> sources;  // by StartFile and SetSource
        std::int64_t heard = -1;                                      // the play head, as the test moves it
        int stops = 0;
        double volume = -1.0;
        bool failStart = false;
    };

    explicit RecordingOutput(std::shared_ptr<Log> log) : log_(std::move(log)) {}

    bool Start(const analysis::SampleBlock& block, int rate) override
    {
        if (log_->failStart) {
            SetPlaying(false);
            emit errorOccurred(playback::Error::NoDevice);
            return false;
        }
        log_->startRates.push_back(rate);
        log_->handed.push_back(block);
        SetPlaying(true);
        return true;
    }
    void SetBlock(const analysis::SampleBlock& block) override
    {
        if (playing_)
            log_->handed.push_back(block);
    }
    bool StartFile(std::shared_ptr<playback::FrameSource> source, std::int64_t first, int rate) override
    {
        log_->startRates.push_back(rate);
        log_->fileFirsts.push_back(first);
        log_->sources.push_back(std::move(source));
        log_->heard = first;
        SetPlaying(true);
        return true;
    }
    void SetSource(std::shared_ptr<playback::FrameSource> source) override
    {
        if (playing_)
            log_->sources.push_back(std::move(source));
    }
    std::int64_t HeardFrame() const override { return playing_ ? log_->heard : -1; }
    void Stop() override
    {
        ++log_->stops;
        SetPlaying(false);
    }
    // The file has played to its end.
    void End() { SetPlaying(false); }
    void SetVolume(double volume) override { log_->volume = volume; }
    bool IsPlaying() const override { return playing_; }

private:
    void SetPlaying(bool playing)
    {
        if (playing != playing_) {
            playing_ = playing;
            emit playingChanged(playing_);
        }
    }

    std::shared_ptr<Log> log_;
    bool playing_ = false;
};

std::unique_ptr<analysis::Decomposition> Expected(const QString& path, std::int64_t start, int channel)
{
    audio::Selection selection;
    selection.start = start;
    selection.channel = channel;
    auto decomposition = std::make_unique<analysis::Decomposition>();
    analysis::Decompose(audio::ReadSelection(path.toStdString(), selection), *decomposition);
    return decomposition;
}

analysis::SampleBlock RebuiltOf(const analysis::Decomposition& decomposition, Order order, int n)
{
    analysis::SampleBlock block;
    decomposition.sweep.Rebuilt(order, n, block);
    return block;
}

QString AccessibleName(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Name);
}

// How many streams the sound server plays; -1 when pactl fails.
int SinkInputs()
{
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"),
                {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")});
    if (!pactl.waitForFinished() || pactl.exitCode() != 0)
        return -1;
    return static_cast<int>(pactl.readAllStandardOutput().count('\n'));
}

// Runs with_pulse.sh --daemon action; a message when it fails.
QString Daemon(const QString& action)
{
    const int status = QProcess::execute(qEnvironmentVariable("WITH_PULSE_SH"), {QStringLiteral("--daemon"), action});
    return status == 0 ? QString() : QStringLiteral("with_pulse.sh --daemon %1: status %2").arg(action).arg(status);
}

// Longest time the event loop went without running a 10 ms timer, in ms,
// while waiting (up to timeoutMs) for condition.
qint64 LongestGapUntil(const std::function<bool()>& condition, int timeoutMs)
{
    constexpr int TickMs = 10;
    QElapsedTimer sinceTick;
    qint64 longest = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { longest = std::max(longest, sinceTick.restart()); });
    sinceTick.start();
    ticker.start(TickMs);
    QElapsedTimer waited;
    waited.start();
    while (!condition() && waited.elapsed() < timeoutMs)
        QTest::qWait(TickMs);
    return std::max(longest, sinceTick.elapsed());
}

QToolButton* ButtonOf(const MainWindow& window, QAction* action)
{
    for (QToolButton* button : window.findChildren<QToolButton*>())
        if (button->defaultAction() == action)
            return button;
    return nullptr;
}

}  // namespace

class LabSoundTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void actionsAndTheirStates();
    void rebuildFollowsTheControls();
    void sourceFollowsTheStretchAndANewFileStartsAgain();
    void spaceSwitchesSourceAndRebuild();
    void fileFollowsThePlayHead();
    void noDeviceShowsInTheStatusBar();
    void volumeIsKept();
    void aWavePlaysAtItsPitch();
    void anyRateThroughTheRealOutput_data();
    void anyRateThroughTheRealOutput();
    void frozenServerThroughTheRealOutput();
    void killedServerThroughTheRealOutput();

private:
    // Empty when a window on the recording output is shown.
    QString MakeWindow();
    // Empty when a window on the real output shows file and is active.
    QString MakeRealWindow(const QString& file);
    // Empty when the play, stop and switch actions are enabled as given.
    QString ExpectActions(bool source, bool rebuild, bool stop) const;

    lab_test::TempDir dir_;
    QString fixture_;
    std::shared_ptr<RecordingOutput::Log> log_;
    std::unique_ptr<MainWindow> window_;
};

void LabSoundTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QSettings(QStringLiteral("harmonics"), QStringLiteral("harmonics-lab")).clear();
    fixture_ = dir_.filePath(QStringLiteral("fixture.wav"));
    LAB_VERIFY_FINE(lab_test::WriteFixture(fixture_));
}

QString LabSoundTest::MakeWindow()
{
    log_ = std::make_shared<RecordingOutput::Log>();
    window_ = std::make_unique<MainWindow>(std::make_unique<RecordingOutput>(log_));
    window_->show();
    return QTest::qWaitForWindowExposed(window_.get()) ? QString() : QStringLiteral("the window is not shown");
}

QString LabSoundTest::MakeRealWindow(const QString& file)
{
    window_ = std::make_unique<MainWindow>(std::make_unique<lab::LoopOutput>());
    window_->show();
    if (!QTest::qWaitForWindowExposed(window_.get()))
        return QStringLiteral("the window is not shown");
    if (const QString opened = lab_test::Opened(*window_, file); !opened.isEmpty())
        return opened;
    QApplication::setActiveWindow(window_.get());
    return QTest::qWaitForWindowActive(window_.get()) ? QString() : QStringLiteral("the window is not active");
}

void LabSoundTest::init()
{
    LAB_VERIFY_FINE(MakeWindow());
    LAB_VERIFY_FINE(lab_test::Opened(*window_, fixture_));
    QApplication::setActiveWindow(window_.get());
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
}

void LabSoundTest::cleanup()
{
    window_.reset();
}

QString LabSoundTest::ExpectActions(bool source, bool rebuild, bool stop) const
{
    const struct {
        QAction* action;
        bool enabled;
    } rows[] = {{lab_test::Playback(*window_)->PlaySourceAction(), source},
                {lab_test::Playback(*window_)->PlayRebuildAction(), rebuild},
                {lab_test::Playback(*window_)->StopAction(), stop},
                {lab_test::Playback(*window_)->SwitchAction(), stop}};
    for (const auto& row : rows)
        if (row.action->isEnabled() != row.enabled)
            return QStringLiteral("%1 is %2")
                .arg(row.action->text(), row.enabled ? QStringLiteral("disabled") : QStringLiteral("enabled"));
    return {};
}

void LabSoundTest::actionsAndTheirStates()
{
    // On the toolbar under these names, and in the Sound menu.
    const struct {
        QAction* action;
        const char* name;
    } named[] = {{lab_test::Playback(*window_)->PlaySourceAction(), "Play source"},
                 {lab_test::Playback(*window_)->PlayRebuildAction(), "Play rebuild"},
                 {lab_test::Playback(*window_)->StopAction(), "Stop"}};
    for (const auto& row : named) {
        QToolButton* button = ButtonOf(*window_, row.action);
        QVERIFY2(button, row.name);
        QCOMPARE(AccessibleName(button), QString::fromLatin1(row.name));
        QVERIFY(lab_test::SoundMenu(*window_)->actions().contains(row.action));
        QVERIFY(!row.action->shortcut().isEmpty());
    }
    QCOMPARE(AccessibleName(lab_test::VolumeSlider(*window_)), QStringLiteral("Volume"));
    QCOMPARE(lab_test::Playback(*window_)->SwitchAction()->shortcut(), QKeySequence(Qt::Key_Space));

    LAB_VERIFY_FINE(ExpectActions(true, true, false));
    lab_test::Playback(*window_)->PlayRebuildAction()->trigger();
    QVERIFY(lab_test::Playback(*window_)->NowPlaying() == lab::PlaybackController::Playing::Rebuild);
    LAB_VERIFY_FINE(ExpectActions(true, false, true));
    QVERIFY2(lab_test::PlaybackStatus(*window_)->text().startsWith(QStringLiteral("Playing the rebuild from N = 12")),
             qPrintable(lab_test::PlaybackStatus(*window_)->text()));
    lab_test::Playback(*window_)->PlaySourceAction()->trigger();
    LAB_VERIFY_FINE(ExpectActions(false, true, true));
    QVERIFY(lab_test::PlaybackStatus(*window_)->text().startsWith(QStringLiteral("Playing the source")));
    lab_test::Playback(*window_)->StopAction()->trigger();
    QVERIFY(lab_test::Playback(*window_)->NowPlaying() == lab::PlaybackController::Playing::Nothing);
    QCOMPARE(log_->stops, 1);
    LAB_VERIFY_FINE(ExpectActions(true, true, false));
    QVERIFY(lab_test::PlaybackStatus(*window_)->text().isEmpty());

    // With no sound open there is nothing to play.
    LAB_VERIFY_FINE(MakeWindow());
    LAB_VERIFY_FINE(ExpectActions(false, false, false));
    lab_test::Playback(*window_)->PlayRebuild();
    QVERIFY(log_->handed.empty());
}

void LabSoundTest::rebuildFollowsTheControls()
{
    lab::ControlPanel* controls = lab_test::Controls(*window_);
    lab_test::Playback(*window_)->PlayRebuildAction()->trigger();
    QCOMPARE(log_->startRates, std::vector<int>{lab_test::FixtureRate});
    QVERIFY(log_->handed.back() == RebuiltOf(*Expected(fixture_, 0, 1), Order::ByHarmonic, document::DefaultN));

    // Each row changes one control; the loop handed over is the core's rebuild of the new state.
    struct Row {
        const char* what;
        std::function<void()> change;
        std::int64_t start;
        int channel;
        int n;
        Order order;
    };
    const std::vector<Row> rows = {
        {"N", [&] { controls->NSpinBox()->setValue(3); }, 0, 1, 3, Order::ByHarmonic},
        {"order", [&] { controls->OrderBox()->setCurrentIndex(1); }, 0, 1, 3, Order::ByAmplitude},
        {"channel", [&] { controls->ChannelBox()->setCurrentIndex(1); }, 0, 2, 3, Order::ByAmplitude},
        {"stretch", [&] { controls->StartSpinBox()->setValue(lab_test::BurstStart); }, lab_test::BurstStart, 2, 3,
         Order::ByAmplitude},
        {"N by key", [&] { QTest::keyClick(window_.get(), Qt::Key_Plus); }, lab_test::BurstStart, 2, 4,
         Order::ByAmplitude},
        {"mix", [&] { controls->ChannelBox()->setCurrentIndex(2); }, lab_test::BurstStart, audio::MixChannel, 4,
         Order::ByAmplitude},
    };
    for (const Row& row : rows) {
        const std::size_t before = log_->handed.size();
        row.change();
        LAB_VERIFY_FINE(lab_test::Settled(*window_));
        QVERIFY2(log_->handed.size() > before, row.what);
        const analysis::SampleBlock expected = RebuiltOf(*Expected(fixture_, row.start, row.channel), row.order, row.n);
        QVERIFY2(log_->handed.back() == expected, row.what);
        QVERIFY2(lab_test::PlaybackStatus(*window_)->text().contains(QStringLiteral("N = %1").arg(row.n)), row.what);
    }
    // Handed over, never started again: the file's rate did not change.
    QCOMPARE(log_->startRates.size(), std::size_t{1});

    // Stopped, the controls hand nothing over.
    lab_test::Playback(*window_)->Stop();
    const std::size_t stopped = log_->handed.size();
    controls->NSpinBox()->setValue(9);
    QCOMPARE(log_->handed.size(), stopped);
}

void LabSoundTest::sourceFollowsTheStretchAndANewFileStartsAgain()
{
    lab_test::Playback(*window_)->PlaySource();
    QVERIFY(log_->handed.back() == Expected(fixture_, 0, 1)->source);
    lab_test::Controls(*window_)->StartSpinBox()->setValue(lab_test::BurstStart);
    LAB_VERIFY_FINE(lab_test::Settled(*window_));
    QVERIFY(log_->handed.back() == Expected(fixture_, lab_test::BurstStart, 1)->source);

    // The same frames at another rate: the player starts again at that rate.
    constexpr int otherRate = 11025;
    const QString other = dir_.filePath(QStringLiteral("other.wav"));
    LAB_VERIFY_FINE(lab_test::WriteWave(other, lab_test::FixtureFrameValues(), 2, otherRate));
    LAB_VERIFY_FINE(lab_test::Opened(*window_, other));
    QCOMPARE(log_->startRates, (std::vector<int>{lab_test::FixtureRate, otherRate}));
    QVERIFY(lab_test::Playback(*window_)->NowPlaying() == lab::PlaybackController::Playing::Source);
    QVERIFY(log_->handed.back() ==
            Expected(other, lab_test::State(*window_).Start(), lab_test::State(*window_).Channel())->source);
}

void LabSoundTest::spaceSwitchesSourceAndRebuild()
{
    const auto expected = Expected(fixture_, 0, 1);
    const analysis::SampleBlock rebuild = RebuiltOf(*expected, Order::ByHarmonic, document::DefaultN);

    // Stopped, Space is the focused widget's as ever: a check box toggles, nothing plays.
    auto* box = new QCheckBox(QStringLiteral("probe"), lab_test::Controls(*window_));
    box->show();
    box->setFocus();
    QTRY_VERIFY(box->hasFocus());
    QTest::keyClick(box, Qt::Key_Space);
    QVERIFY(box->isChecked());
    QVERIFY(log_->handed.empty());

    lab_test::Playback(*window_)->PlayRebuild();
    QSpinBox* nSpin = lab_test::Controls(*window_)->NSpinBox();
    // Playing, Space switches wherever the focus is, and the focused widget does not also take it.
    struct Row {
        QWidget* focus;
        lab::PlaybackController::Playing after;
    };
    for (const Row row :
         {Row{box, lab::PlaybackController::Playing::Source}, Row{nSpin, lab::PlaybackController::Playing::Rebuild},
          Row{lab_test::Coefficients(*window_), lab::PlaybackController::Playing::Source},
          Row{ButtonOf(*window_, lab_test::Playback(*window_)->StopAction()),
              lab::PlaybackController::Playing::Rebuild}}) {
        row.focus->setFocus();
        QTRY_VERIFY(row.focus->hasFocus());
        const bool checked = box->isChecked();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(lab_test::Playback(*window_)->NowPlaying() == row.after);
        QVERIFY(log_->handed.back() ==
                (row.after == lab::PlaybackController::Playing::Source ? expected->source : rebuild));
        QCOMPARE(box->isChecked(), checked);
        QCOMPARE(nSpin->value(), document::DefaultN);
    }
    QCOMPARE(log_->startRates.size(), std::size_t{5});  // each a hand-over at the same rate
    QCOMPARE(log_->stops, 0);

    // With rows selected, Space in the table mutes them, and what plays stays.
    lab::CoefficientTable* table = lab_test::Coefficients(*window_);
    table->setFocus();
    QTRY_VERIFY(table->hasFocus());
    table->selectionModel()->select(QItemSelection(table->model()->index(1, 0), table->model()->index(2, 0)),
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    const QList<int> selected = table->SelectedHarmonics();
    QCOMPARE(selected.size(), 2);
    const lab::PlaybackController::Playing playing = lab_test::Playback(*window_)->NowPlaying();
    QTest::keyClick(table, Qt::Key_Space);
    QVERIFY(lab_test::Playback(*window_)->NowPlaying() == playing);
    for (const int harmonic : selected)
        QVERIFY(lab_test::State(*window_).Shaping().switches.muted[static_cast<std::size_t>(harmonic)]);
}

// Empty when source gives the frames of channel from first on as the file holds them.
QString SourceReads(playback::FrameSource& source, const QString& path, std::int64_t first, int channel)
{
    std::vector<std::int16_t> got(analysis::SampleCount);
    if (source.Read(first, got) != got.size())
        return QStringLiteral("the source ends early");
    audio::SoundFile file(path.toStdString());
    const analysis::SampleBlock block = file.ReadBlock(first, channel);
    for (int j = 1; j <= analysis::SampleCount; ++j)
        if (got[static_cast<std::size_t>(j - 1)] != block[j])
            return QStringLiteral("frame %1 of channel %2 differs").arg(first + j - 1).arg(channel);
    return {};
}

void LabSoundTest::fileFollowsThePlayHead()
{
    QVERIFY(lab_test::SoundMenu(*window_)->actions().contains(lab_test::Playback(*window_)->PlayFileAction()));
    QVERIFY(ButtonOf(*window_, lab_test::Playback(*window_)->PlayFileAction()));
    lab_test::Controller(*window_)->SetStart(1000);
    LAB_VERIFY_FINE(lab_test::Settled(*window_));
    lab_test::Playback(*window_)->PlayFileAction()->trigger();
    QVERIFY(lab_test::Playback(*window_)->NowPlaying() == lab::PlaybackController::Playing::File);
    QVERIFY(!lab_test::Playback(*window_)->PlayFileAction()->isEnabled() &&
            lab_test::Playback(*window_)->StopAction()->isEnabled());
    QVERIFY(!lab_test::Playback(*window_)->SwitchAction()->isEnabled());  // Space compares loops only
    QCOMPARE(log_->fileFirsts, std::vector<std::int64_t>{1000});
    QCOMPARE(log_->startRates, std::vector<int>{lab_test::FixtureRate});
    LAB_VERIFY_FINE(SourceReads(*log_->sources.back(), fixture_, 1000, 1));

    // The stretch goes where the sound is, each time the play head moves.
    for (const std::int64_t heard : {1500, 3000, 3001}) {
        log_->heard = heard;
        QTRY_COMPARE_WITH_TIMEOUT(lab_test::State(*window_).Start(), heard, lab_test::WaitMs);
    }
    QCOMPARE(lab_test::Overview(*window_)->Plot().stretchStart, std::int64_t{3001});

    // Another channel while playing: the sound goes on from the same frame there.
    lab_test::Services(*window_)->SetChannel(2);
    LAB_VERIFY_FINE(lab_test::Settled(*window_));
    QVERIFY(lab_test::Playback(*window_)->NowPlaying() == lab::PlaybackController::Playing::File);
    QCOMPARE(log_->sources.size(), std::size_t{2});
    QCOMPARE(log_->fileFirsts.size(), std::size_t{1});
    LAB_VERIFY_FINE(SourceReads(*log_->sources.back(), fixture_, 3001, 2));
    log_->heard = 4000;
    QTRY_COMPARE_WITH_TIMEOUT(lab_test::State(*window_).Start(), std::int64_t{4000}, lab_test::WaitMs);
    QCOMPARE(lab_test::State(*window_).Channel(), 2);

    // Stop leaves the stretch where the sound was heard last, even between two looks at the play head.
    log_->heard = 4321;
    lab_test::Playback(*window_)->StopAction()->trigger();
    QVERIFY(lab_test::Playback(*window_)->NowPlaying() == lab::PlaybackController::Playing::Nothing);
    LAB_VERIFY_FINE(lab_test::Settled(*window_));
    QCOMPARE(lab_test::State(*window_).Start(), std::int64_t{4321});
    QCOMPARE(log_->stops, 1);
    // Nothing follows now: the timer that looks at the play head has stopped, and what was posted changes nothing.
    log_->heard = 5000;
    QList<QTimer*> followers;
    for (QTimer* timer : window_->findChildren<QTimer*>())
        if (timer->interval() == lab::PlaybackController::FollowMilliseconds)
            followers.push_back(timer);
    QCOMPARE(followers.size(), 1);
    QVERIFY(!followers.front()->isActive());
    QCoreApplication::processEvents();
    LAB_VERIFY_FINE(lab_test::Settled(*window_));
    QCOMPARE(lab_test::State(*window_).Start(), std::int64_t{4321});

    // A file that plays to its end stops by itself, and the stretch goes to the
    // end, whatever the play head last said (it trails the output's buffer),
    // also for a play started within that buffer of the end.
    auto* output = window_->findChild<RecordingOutput*>();
    QVERIFY(output);
    const std::int64_t lastStart = lab_test::State(*window_).LastStart();
    for (const std::int64_t first : {std::int64_t{4321}, lastStart - 100}) {
        lab_test::Controller(*window_)->SetStart(first);
        LAB_VERIFY_FINE(lab_test::Settled(*window_));
        log_->heard = first;
        lab_test::Playback(*window_)->PlayFile();
        QVERIFY(lab_test::Playback(*window_)->NowPlaying() == lab::PlaybackController::Playing::File);
        QCOMPARE(log_->fileFirsts.back(), first);
        output->End();
        QVERIFY(lab_test::Playback(*window_)->NowPlaying() == lab::PlaybackController::Playing::Nothing);
        QVERIFY(lab_test::Playback(*window_)->PlayFileAction()->isEnabled());
        LAB_VERIFY_FINE(lab_test::Settled(*window_));
        QCOMPARE(lab_test::State(*window_).Start(), lastStart);
    }
}

void LabSoundTest::noDeviceShowsInTheStatusBar()
{
    log_->failStart = true;
    lab_test::Playback(*window_)->PlayRebuildAction()->trigger();
    QVERIFY(lab_test::Playback(*window_)->NowPlaying() == lab::PlaybackController::Playing::Nothing);
    LAB_VERIFY_FINE(ExpectActions(true, true, false));
    QCOMPARE(lab_test::PlaybackStatus(*window_)->text(),
             QStringLiteral("No audio output device: nothing can be played."));
    QVERIFY(lab_test::PlaybackStatus(*window_)->isVisible());
    for (QMessageBox* box : window_->findChildren<QMessageBox*>())
        QVERIFY(!box->isVisible());
    // A change of N while stopped hands nothing over, and the message stays until the next play.
    lab_test::Controller(*window_)->SetN(5);
    QVERIFY(log_->handed.empty());
    QVERIFY(!lab_test::PlaybackStatus(*window_)->text().isEmpty());
    log_->failStart = false;
    lab_test::Playback(*window_)->PlaySource();
    QVERIFY(lab_test::PlaybackStatus(*window_)->text().startsWith(QStringLiteral("Playing the source")));
}

void LabSoundTest::volumeIsKept()
{
    QCOMPARE(log_->volume, 1.0);
    lab_test::VolumeSlider(*window_)->setValue(40);
    QCOMPARE(log_->volume, 0.4);
    window_->close();  // writes the settings
    LAB_VERIFY_FINE(MakeWindow());
    QCOMPARE(lab_test::VolumeSlider(*window_)->value(), 40);
    QCOMPARE(log_->volume, 0.4);
    lab_test::VolumeSlider(*window_)->setValue(100);
    window_->close();
}

// Ctrl+P on a file at any rate plays (each sample held under 50 Hz) or says
// in the status bar that the output takes no such rate; never a crash.
void LabSoundTest::anyRateThroughTheRealOutput_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<QString>("error");  // empty: it plays
    QTest::newRow("1 Hz") << 1 << QString();
    QTest::newRow("49 Hz") << 49 << QString();
    QTest::newRow("50 Hz") << 50 << QString();
    QTest::newRow("600000 Hz") << 600000 << QStringLiteral("The audio output cannot play at 600000 Hz.");
    QTest::newRow("2^31 - 1 Hz") << 2147483647 << QStringLiteral("The audio output cannot play at 2147483647 Hz.");
}

void LabSoundTest::anyRateThroughTheRealOutput()
{
    if (qEnvironmentVariableIsEmpty("WITH_PULSE_DIR"))
        QSKIP("needs a sound server of its own (with_pulse.sh)");
    QFETCH(int, rate);
    QFETCH(QString, error);
    const QString file = dir_.filePath(QStringLiteral("rate%1.wav").arg(rate));
    LAB_VERIFY_FINE(lab_test::WriteWave(file, lab_test::FixtureFrameValues(), 2, rate));
    LAB_VERIFY_FINE(MakeRealWindow(file));
    QCOMPARE(SinkInputs(), 0);

    QTest::keyClick(window_.get(), Qt::Key_P, Qt::ControlModifier);
    if (error.isEmpty()) {
        QTRY_COMPARE_WITH_TIMEOUT(SinkInputs(), 1, 10000);
        QVERIFY2(lab_test::PlaybackStatus(*window_)->text().startsWith(QStringLiteral("Playing the rebuild")),
                 qPrintable(lab_test::PlaybackStatus(*window_)->text()));
        lab_test::Playback(*window_)->Stop();
        // At 1 Hz the fade-out is one sample, held a second.
        QTRY_COMPARE_WITH_TIMEOUT(SinkInputs(), 0, 10000);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(lab_test::PlaybackStatus(*window_)->text(), error, 10000);
        QVERIFY(lab_test::Playback(*window_)->NowPlaying() == lab::PlaybackController::Playing::Nothing);
        QCOMPARE(SinkInputs(), 0);
    }
}

// A frozen server (kill -STOP): Play is answered in the status bar after a few
// seconds and the window answers all the while; once the server goes on, Play plays.
void LabSoundTest::frozenServerThroughTheRealOutput()
{
    if (qEnvironmentVariableIsEmpty("WITH_PULSE_DIR"))
        QSKIP("needs a sound server of its own (with_pulse.sh)");
    // A frozen window would miss its timer for the whole wait (3 s); this
    // leaves room for a slow offscreen paint on a loaded machine.
    constexpr qint64 MaxGapMs = 1000;
    constexpr int AnswerTimeoutMs = 15000;
    const QString notAnswering = QStringLiteral("The sound server does not answer.");
    LAB_VERIFY_FINE(MakeRealWindow(fixture_));

    QString failure = Daemon(QStringLiteral("freeze"));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    for (int press = 0; press < 2; ++press) {
        QTest::keyClick(window_.get(), Qt::Key_P, Qt::ControlModifier);
        const qint64 gap = LongestGapUntil([&] { return lab_test::PlaybackStatus(*window_)->text() == notAnswering; },
                                           AnswerTimeoutMs);
        const QString status = lab_test::PlaybackStatus(*window_)->text();
        QVERIFY2(gap < MaxGapMs,
                 qPrintable(QStringLiteral("press %1: the window did not answer for %2 ms").arg(press).arg(gap)));
        QCOMPARE(status, notAnswering);
        QVERIFY(lab_test::Playback(*window_)->NowPlaying() == lab::PlaybackController::Playing::Nothing);
    }
    failure = Daemon(QStringLiteral("thaw"));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    // What was asked while frozen ends by itself; a new Play plays.
    QTRY_COMPARE_WITH_TIMEOUT(SinkInputs(), 0, AnswerTimeoutMs);
    QTest::keyClick(window_.get(), Qt::Key_P, Qt::ControlModifier);
    QTRY_COMPARE_WITH_TIMEOUT(SinkInputs(), 1, AnswerTimeoutMs);
    QVERIFY(lab_test::PlaybackStatus(*window_)->text().startsWith(QStringLiteral("Playing the rebuild")));
    lab_test::Playback(*window_)->Stop();
    QTRY_COMPARE_WITH_TIMEOUT(SinkInputs(), 0, AnswerTimeoutMs);
}

// A server killed while playing is named as the cause; after it is started
// again the window says what is wrong (Qt 6.4's backend does not reconnect).
void LabSoundTest::killedServerThroughTheRealOutput()
{
    if (qEnvironmentVariableIsEmpty("WITH_PULSE_DIR"))
        QSKIP("needs a sound server of its own (with_pulse.sh)");
    constexpr int AnswerTimeoutMs = 15000;
    LAB_VERIFY_FINE(MakeRealWindow(fixture_));
    QTest::keyClick(window_.get(), Qt::Key_P, Qt::ControlModifier);
    QTRY_COMPARE_WITH_TIMEOUT(SinkInputs(), 1, AnswerTimeoutMs);

    QString failure = Daemon(QStringLiteral("stop"));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    const QString notRunning = QStringLiteral("The sound server is not running: nothing can be played.");
    QTRY_COMPARE_WITH_TIMEOUT(lab_test::PlaybackStatus(*window_)->text(), notRunning, AnswerTimeoutMs);
    QVERIFY(lab_test::Playback(*window_)->NowPlaying() == lab::PlaybackController::Playing::Nothing);
    QTest::keyClick(window_.get(), Qt::Key_P, Qt::ControlModifier);
    QTRY_COMPARE_WITH_TIMEOUT(lab_test::PlaybackStatus(*window_)->text(), notRunning, AnswerTimeoutMs);

    failure = Daemon(QStringLiteral("start"));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QTest::keyClick(window_.get(), Qt::Key_P, Qt::ControlModifier);
    QTRY_COMPARE_WITH_TIMEOUT(lab_test::PlaybackStatus(*window_)->text(),
                              QStringLiteral("The sound server was restarted: start the lab again to play."),
                              AnswerTimeoutMs);
}

// A wave is heard at 220 Hz, the table synthesised at that pitch: what the
// output is handed is the tone a PitchedTone of the same partials makes, and
// N, a switch and a new pitch reach it from the next period as they reach that
// tone. The file shown before played its exact 640-sample loop at its own pitch.
void LabSoundTest::aWavePlaysAtItsPitch()
{
    QDoubleSpinBox* pitch = lab_test::Playback(*window_)->PitchBox();
    QCOMPARE(pitch->value(), playback::RecordingFundamental(lab_test::FixtureRate));
    lab_test::Playback(*window_)->PlayRebuild();
    QCOMPARE(log_->sources.size(), std::size_t{0});  // the loop, by Start
    QCOMPARE(log_->handed.size(), std::size_t{1});
    lab_test::Playback(*window_)->Stop();

    lab_test::Presets(*window_)->PresetAction(lab::PresetActions::Preset::Square)->trigger();
    const document::Session& state = lab_test::State(*window_);
    QCOMPARE(pitch->value(), playback::WaveFundamentalHz);
    lab_test::Playback(*window_)->PlayRebuild();
    QCOMPARE(log_->sources.size(), std::size_t{1});
    QCOMPARE(log_->startRates.back(), lab_test::FixtureRate);  // a wave takes the rate in use
    QVERIFY2(lab_test::PlaybackStatus(*window_)->text().contains(QStringLiteral("at 220 Hz")),
             qPrintable(lab_test::PlaybackStatus(*window_)->text()));
    std::shared_ptr<playback::FrameSource> heard = log_->sources.back();
    const auto partials = [&] { return analysis::PartialsInUse(state.Tables(), state.N(), state.Shaping().switches); };
    playback::PitchedTone want(lab_test::FixtureRate, playback::WaveFundamentalHz, partials());
    constexpr std::size_t Chunk = 100;  // about half a period at 220 Hz
    const auto same = [&](const char* what) {
        for (int i = 0; i < 3; ++i) {
            std::vector<std::int16_t> got(Chunk), expected(Chunk);
            heard->Read(0, got);
            want.Fill(expected);
            if (got != expected)
                return QStringLiteral("%1: chunk %2 differs").arg(QLatin1String(what)).arg(i);
        }
        return QString();
    };
    LAB_VERIFY_FINE(same("the fundamental"));
    lab_test::Presets(*window_)->AddHarmonicAction()->trigger();
    QCOMPARE(state.N(), 3);
    want.SetPartials(partials());
    LAB_VERIFY_FINE(same("N = 3"));
    lab_test::Controller(*window_)->SwitchHarmonics({3}, lab::SessionController::Switch::Mute);
    want.SetPartials(partials());
    LAB_VERIFY_FINE(same("harmonic 3 muted"));
    pitch->setValue(440.0);
    want.SetFundamental(440.0);
    LAB_VERIFY_FINE(same("440 Hz"));
    QCOMPARE(log_->sources.size(), std::size_t{1});  // the same tone plays on

    // Another file is heard at its own pitch again.
    const QString other = dir_.filePath(QStringLiteral("pitch-other.wav"));
    QVERIFY(QFile::copy(fixture_, other));
    LAB_VERIFY_FINE(lab_test::Opened(*window_, other));
    QCOMPARE(pitch->value(), playback::RecordingFundamental(lab_test::FixtureRate));
}

int main(int argc, char* argv[])
{
    int status = 0;
    {
        QApplication app(argc, argv);
        app.setAttribute(Qt::AA_Use96Dpi, true);
        LabSoundTest test;
        QTEST_SET_MAIN_SOURCE_PATH
        status = QTest::qExec(&test, argc, argv);
    }
    // Past Qt's sound backend's static destructors (see ExitProcess).
    playback::ExitProcess(status);
}
#include "tst_lab_sound.moc"
