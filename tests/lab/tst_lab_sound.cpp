// The lab's sound, offscreen, through a stand-in output that keeps what the
// window hands it: the actions and their states, the loop following every
// control while it plays, Space as the source/rebuild switch, a failure to
// play shown in the status bar, and the volume kept in the settings.

#include <functional>
#include <memory>
#include <vector>

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "analysis/decomposition.h"
#include "audio/sound_file.h"
#include "lab/coefficient_table.h"
#include "lab/control_panel.h"
#include "lab/main_window.h"
#include "lab/sound_output.h"
#include "lab_test_support.h"
#include "playback/loop_player.h"

using analysis::Order;
using lab::MainWindow;

namespace {

// Keeps every call; Start fails as the real player does with no device when asked to.
class RecordingOutput : public lab::SoundOutput {
public:
    struct Log {
        std::vector<int> startRates;
        std::vector<analysis::SampleBlock> handed;  // by Start and SetBlock, in order
        int stops = 0;
        double volume = -1.0;
        bool failStart = false;
    };

    explicit RecordingOutput(std::shared_ptr<Log> log) : log_(std::move(log)) {}

    bool Start(const analysis::SampleBlock& block, int rate) override
    {
        if (log_->failStart) {
            SetPlaying(false);
            emit errorOccurred(QString::fromLatin1(playback::NoOutputDeviceMessage));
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
    void Stop() override
    {
        ++log_->stops;
        SetPlaying(false);
    }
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
    void noDeviceShowsInTheStatusBar();
    void volumeIsKept();

private:
    void MakeWindow();
    void ExpectActions(bool source, bool rebuild, bool stop);

    QTemporaryDir dir_;
    QString fixture_;
    std::shared_ptr<RecordingOutput::Log> log_;
    std::unique_ptr<MainWindow> window_;
};

void LabSoundTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QSettings(QStringLiteral("harmonics"), QStringLiteral("harmonics-lab")).clear();
    QVERIFY(dir_.isValid());
    fixture_ = dir_.filePath(QStringLiteral("fixture.wav"));
    QVERIFY(lab_test::WriteFixture(fixture_));
}

void LabSoundTest::MakeWindow()
{
    log_ = std::make_shared<RecordingOutput::Log>();
    window_ = std::make_unique<MainWindow>(std::make_unique<RecordingOutput>(log_));
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void LabSoundTest::init()
{
    MakeWindow();
    QVERIFY(window_->OpenFile(fixture_));
    QApplication::setActiveWindow(window_.get());
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
}

void LabSoundTest::cleanup()
{
    window_.reset();
}

void LabSoundTest::ExpectActions(bool source, bool rebuild, bool stop)
{
    QCOMPARE(window_->PlaySourceAction()->isEnabled(), source);
    QCOMPARE(window_->PlayRebuildAction()->isEnabled(), rebuild);
    QCOMPARE(window_->StopAction()->isEnabled(), stop);
    QCOMPARE(window_->SwitchAction()->isEnabled(), stop);
}

void LabSoundTest::actionsAndTheirStates()
{
    // On the toolbar under these names, and in the Sound menu.
    const struct {
        QAction* action;
        const char* name;
    } named[] = {{window_->PlaySourceAction(), "Play source"},
                 {window_->PlayRebuildAction(), "Play rebuild"},
                 {window_->StopAction(), "Stop"}};
    for (const auto& row : named) {
        QToolButton* button = ButtonOf(*window_, row.action);
        QVERIFY2(button, row.name);
        QCOMPARE(AccessibleName(button), QString::fromLatin1(row.name));
        QVERIFY(window_->SoundMenu()->actions().contains(row.action));
        QVERIFY(!row.action->shortcut().isEmpty());
    }
    QCOMPARE(AccessibleName(window_->VolumeSlider()), QStringLiteral("Volume"));
    QCOMPARE(window_->SwitchAction()->shortcut(), QKeySequence(Qt::Key_Space));

    ExpectActions(true, true, false);
    window_->PlayRebuildAction()->trigger();
    QVERIFY(window_->NowPlaying() == MainWindow::Playing::Rebuild);
    ExpectActions(true, false, true);
    QVERIFY2(window_->PlaybackStatus()->text().startsWith(QStringLiteral("Playing the rebuild from N = 12")),
             qPrintable(window_->PlaybackStatus()->text()));
    window_->PlaySourceAction()->trigger();
    ExpectActions(false, true, true);
    QVERIFY(window_->PlaybackStatus()->text().startsWith(QStringLiteral("Playing the source")));
    window_->StopAction()->trigger();
    QVERIFY(window_->NowPlaying() == MainWindow::Playing::Nothing);
    QCOMPARE(log_->stops, 1);
    ExpectActions(true, true, false);
    QVERIFY(window_->PlaybackStatus()->text().isEmpty());

    // With no sound open there is nothing to play.
    MakeWindow();
    ExpectActions(false, false, false);
    window_->PlayRebuild();
    QVERIFY(log_->handed.empty());
}

void LabSoundTest::rebuildFollowsTheControls()
{
    lab::ControlPanel* controls = window_->Controls();
    window_->PlayRebuildAction()->trigger();
    QCOMPARE(log_->startRates, std::vector<int>{lab_test::FixtureRate});
    QVERIFY(log_->handed.back() == RebuiltOf(*Expected(fixture_, 0, 1), Order::ByHarmonic, lab::DefaultN));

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
        QVERIFY2(log_->handed.size() > before, row.what);
        const analysis::SampleBlock expected = RebuiltOf(*Expected(fixture_, row.start, row.channel), row.order, row.n);
        QVERIFY2(log_->handed.back() == expected, row.what);
        QVERIFY2(window_->PlaybackStatus()->text().contains(QStringLiteral("N = %1").arg(row.n)), row.what);
    }
    // Handed over, never started again: the file's rate did not change.
    QCOMPARE(log_->startRates.size(), std::size_t{1});

    // Stopped, the controls hand nothing over.
    window_->StopPlaying();
    const std::size_t stopped = log_->handed.size();
    controls->NSpinBox()->setValue(9);
    QCOMPARE(log_->handed.size(), stopped);
}

void LabSoundTest::sourceFollowsTheStretchAndANewFileStartsAgain()
{
    window_->PlaySource();
    QVERIFY(log_->handed.back() == Expected(fixture_, 0, 1)->source);
    window_->Controls()->StartSpinBox()->setValue(lab_test::BurstStart);
    QVERIFY(log_->handed.back() == Expected(fixture_, lab_test::BurstStart, 1)->source);

    // The same frames at another rate: the player starts again at that rate.
    constexpr int otherRate = 11025;
    const QString other = dir_.filePath(QStringLiteral("other.wav"));
    QVERIFY(lab_test::WriteWave(other, lab_test::FixtureFrameValues(), 2, otherRate));
    QVERIFY(window_->OpenFile(other));
    QCOMPARE(log_->startRates, (std::vector<int>{lab_test::FixtureRate, otherRate}));
    QVERIFY(window_->NowPlaying() == MainWindow::Playing::Source);
    QVERIFY(log_->handed.back() == Expected(other, window_->State().Start(), window_->State().Channel())->source);
}

void LabSoundTest::spaceSwitchesSourceAndRebuild()
{
    const auto expected = Expected(fixture_, 0, 1);
    const analysis::SampleBlock rebuild = RebuiltOf(*expected, Order::ByHarmonic, lab::DefaultN);

    // Stopped, Space is the focused widget's as ever: a check box toggles, nothing plays.
    auto* box = new QCheckBox(QStringLiteral("probe"), window_->Controls());
    box->show();
    box->setFocus();
    QTRY_VERIFY(box->hasFocus());
    QTest::keyClick(box, Qt::Key_Space);
    QVERIFY(box->isChecked());
    QVERIFY(log_->handed.empty());

    window_->PlayRebuild();
    QSpinBox* nSpin = window_->Controls()->NSpinBox();
    // Playing, Space switches wherever the focus is, and the focused widget does not also take it.
    struct Row {
        QWidget* focus;
        MainWindow::Playing after;
    };
    for (const Row row : {Row{box, MainWindow::Playing::Source}, Row{nSpin, MainWindow::Playing::Rebuild},
                          Row{window_->Coefficients(), MainWindow::Playing::Source},
                          Row{ButtonOf(*window_, window_->StopAction()), MainWindow::Playing::Rebuild}}) {
        row.focus->setFocus();
        QTRY_VERIFY(row.focus->hasFocus());
        const bool checked = box->isChecked();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(window_->NowPlaying() == row.after);
        QVERIFY(log_->handed.back() == (row.after == MainWindow::Playing::Source ? expected->source : rebuild));
        QCOMPARE(box->isChecked(), checked);
        QCOMPARE(nSpin->value(), lab::DefaultN);
    }
    QCOMPARE(log_->startRates.size(), std::size_t{5});  // each a hand-over at the same rate
    QCOMPARE(log_->stops, 0);
}

void LabSoundTest::noDeviceShowsInTheStatusBar()
{
    log_->failStart = true;
    window_->PlayRebuildAction()->trigger();
    QVERIFY(window_->NowPlaying() == MainWindow::Playing::Nothing);
    ExpectActions(true, true, false);
    QCOMPARE(window_->PlaybackStatus()->text(), QStringLiteral("No audio output device: nothing can be played."));
    QVERIFY(window_->PlaybackStatus()->isVisible());
    for (QMessageBox* box : window_->findChildren<QMessageBox*>())
        QVERIFY(!box->isVisible());
    // A change of N while stopped hands nothing over, and the message stays until the next play.
    window_->SetN(5);
    QVERIFY(log_->handed.empty());
    QVERIFY(!window_->PlaybackStatus()->text().isEmpty());
    log_->failStart = false;
    window_->PlaySource();
    QVERIFY(window_->PlaybackStatus()->text().startsWith(QStringLiteral("Playing the source")));
}

void LabSoundTest::volumeIsKept()
{
    QCOMPARE(log_->volume, 1.0);
    window_->VolumeSlider()->setValue(40);
    QCOMPARE(log_->volume, 0.4);
    window_->close();  // writes the settings
    MakeWindow();
    QCOMPARE(window_->VolumeSlider()->value(), 40);
    QCOMPARE(log_->volume, 0.4);
    window_->VolumeSlider()->setValue(100);
    window_->close();
}

QTEST_MAIN(LabSoundTest)
#include "tst_lab_sound.moc"
