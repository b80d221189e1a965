// Shaping the signal in the lab, offscreen: the source choice, the wave's
// controls, the harmonic switches by key and in the table against a rebuild
// from the core's tables with those entries emptied, edits, drawing strokes
// with their undo, and Save Signal As read back as a file.

#include <cmath>
#include <cstdlib>
#include <memory>

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QToolBar>
#include <QtTest>

#include <cfloat>
#include <limits>

#include "analysis/decomposition.h"
#include "analysis/harmonic_analysis.h"
#include "analysis/ordering.h"
#include "analysis/resynthesis.h"
#include "analysis/wave.h"
#include "document/drawn_signal.h"
#include "document/edit_rule.h"
#include "lab/coefficient_model.h"
#include "lab/coefficient_table.h"
#include "lab/components_view.h"
#include "lab/control_panel.h"
#include "lab/error_curve_view.h"
#include "lab/exports.h"
#include "lab/file_scanner.h"
#include "lab/main_window.h"
#include "lab/playback_controller.h"
#include "lab/preset_actions.h"
#include "lab/screen_number.h"
#include "lab/session_controller.h"
#include "lab/shape_actions.h"
#include "lab/signal_view.h"
#include "lab/sound_output.h"
#include "lab/source_panel.h"
#include "lab/spectrum_view.h"
#include "lab/window_actions.h"
#include "lab_test_support.h"
#include "playback/pitched_tone.h"

using analysis::Order;
using analysis::SampleBlock;
using document::DrawPoint;
using document::SourceKind;
using lab::MainWindow;

Q_DECLARE_METATYPE(document::DrawPoint)

namespace {

// The rebuild from the mean term and entries 1..n of source's tables in order,
// every entry whose harmonic is in `out` emptied (or, with a solo, every entry
// not soloed): what the switches must leave.
SampleBlock EmptiedRebuild(const SampleBlock& source, Order order, int n, const std::vector<int>& out,
                           const std::vector<int>& soloed)
{
    analysis::SpectrumTables tables;
    analysis::AnalyzeHarmonics(source, tables);
    if (order == Order::ByAmplitude)
        analysis::OrderByAmplitude(tables);
    int used = n;
    for (int entry = 0; entry <= analysis::HighestHarmonic; ++entry) {
        const int harmonic = static_cast<int>(tables.Harmonic[entry]);
        const bool left = std::find(out.begin(), out.end(), harmonic) != out.end() ||
                          (!soloed.empty() && std::find(soloed.begin(), soloed.end(), harmonic) == soloed.end());
        if (left) {
            tables.CosCoef[entry] = 0.0f;
            tables.SinCoef[entry] = 0.0f;
        }
    }
    if (!soloed.empty())
        used = analysis::HighestHarmonic;  // N plays no part
    SampleBlock rebuilt;
    analysis::Resynthesize(tables, used, rebuilt);
    return rebuilt;
}

// "N = 12 of 320, by harmonic, 2 muted: RMS error 231.5, largest error 807; 21 % of the signal",
// worked out from the blocks.
QString SummaryOf(const SampleBlock& source, const SampleBlock& rebuilt, int n, const QString& orderAndSwitches)
{
    long long squares = 0;
    int largest = 0;
    for (int j = 1; j <= analysis::SampleCount; ++j) {
        const int d = int{source[j]} - int{rebuilt[j]};
        squares += static_cast<long long>(d) * d;
        largest = std::max(largest, std::abs(d));
    }
    const double rms = std::sqrt(static_cast<double>(squares) / analysis::SampleCount);
    return QStringLiteral("N = %1 of 320, %2: RMS error %3, largest error %4")
               .arg(n)
               .arg(orderAndSwitches)
               .arg(QLocale().toString(rms, 'f', 1))
               .arg(QLocale().toString(largest)) +
           lab_test::ShareOfSignal(source, rms);
}

QString SameBlocks(const char* what, const SampleBlock& got, const SampleBlock& want)
{
    for (int j = 1; j <= analysis::SampleCount; ++j)
        if (got[j] != want[j])
            return QStringLiteral("%1 differs first at %2: %3, want %4")
                .arg(QLatin1String(what))
                .arg(j)
                .arg(got[j])
                .arg(want[j]);
    return {};
}

// Keeps every block and rate it is handed, in order: what the loop would play from its next turn.
class KeptOutput : public lab::SoundOutput {
public:
    bool Start(const SampleBlock& block, int rate) override
    {
        rates.push_back(rate);
        handed.push_back(block);
        playing_ = true;
        emit playingChanged(true);
        return true;
    }
    void SetBlock(const SampleBlock& block) override { handed.push_back(block); }
    void Stop() override
    {
        playing_ = false;
        emit playingChanged(false);
    }
    // Loops only: no file is played here.
    bool StartFile(std::shared_ptr<playback::FrameSource>, std::int64_t, int) override { return false; }
    void SetSource(std::shared_ptr<playback::FrameSource>) override {}
    std::int64_t HeardFrame() const override { return -1; }
    void SetVolume(double) override {}
    bool IsPlaying() const override { return playing_; }

    std::vector<int> rates;
    std::vector<SampleBlock> handed;

private:
    bool playing_ = false;
};

}  // namespace

class LabShapeTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void drawSegmentInterpolates_data();
    void drawSegmentInterpolates();
    void strokesUndoAndRedo();
    void sourceChoiceAndWaveControls();
    void switchesMatchAnEmptiedRebuild_data();
    void switchesMatchAnEmptiedRebuild();
    void editsSetAmplitudeAndPhase();
    void aCellEditorTakesTheTextAsTyped_data();
    void aCellEditorTakesTheTextAsTyped();
    void aDecimalBoxTakesAPointInAnyLocale();
    void anEditIsBoundedSoEveryTermFits();
    void editsShowAndEndWithTheFile();
    void aFileSaysNothingOfTheLastOne();
    void withoutAFileNothingOffersOne();
    void drawingWithThePointer();
    void saveSignalAsReadsBack();
    void componentsAddUpToTheRebuild();
    void periodicExtensionMarksTheJump();
    void notesInTheTableAndTheSpectrum();
    void soundFollowsEveryChange();
    void presetsAndHarmonicSteps();
    void drawingIsATool();
    void errorCurveOffersTheShareScale();

private:
    // Chooses item `kind` of the source box as a user would, with the keyboard.
    void ChooseSource(document::SourceKind kind);

    lab_test::TempDir dir_;
    QString fixture_;
    std::unique_ptr<MainWindow> window_;
};

void LabShapeTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    fixture_ = dir_.filePath(QStringLiteral("fixture.wav"));
    LAB_VERIFY_FINE(lab_test::WriteFixture(fixture_));
}

void LabShapeTest::init()
{
    window_ = std::make_unique<MainWindow>();
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void LabShapeTest::cleanup()
{
    window_.reset();
}

void LabShapeTest::ChooseSource(document::SourceKind kind)
{
    QComboBox* box = lab_test::Source(*window_)->SourceBox();
    box->setFocus();
    const int want = box->findData(static_cast<int>(kind));
    while (box->currentIndex() < want)
        QTest::keyClick(box, Qt::Key_Down);
    while (box->currentIndex() > want)
        QTest::keyClick(box, Qt::Key_Up);
}

void LabShapeTest::drawSegmentInterpolates_data()
{
    QTest::addColumn<document::DrawPoint>("from");
    QTest::addColumn<document::DrawPoint>("to");
    QTest::addColumn<QList<int>>("positions");  // position, value pairs to find afterwards
    // Worked by hand: v_j = v_a + (v_b - v_a)(j - j_a)/(j_b - j_a), rounded half away from zero.
    QTest::newRow("rising") << document::DrawPoint{10, 0} << document::DrawPoint{14, 10}
                            << QList<int>{9, 0, 10, 0, 11, 3, 12, 5, 13, 8, 14, 10, 15, 0};
    QTest::newRow("leftwards") << document::DrawPoint{14, 10} << document::DrawPoint{10, 0}
                               << QList<int>{11, 3, 12, 5, 13, 8};
    QTest::newRow("one position") << document::DrawPoint{300, -5} << document::DrawPoint{300, 7}
                                  << QList<int>{300, 7, 299, 0};
    QTest::newRow("clamped to 16 bits") << document::DrawPoint{1, 40000} << document::DrawPoint{3, -40000}
                                        << QList<int>{1, 32767, 2, 0, 3, -32768};
    QTest::newRow("clamped to the block")
        << document::DrawPoint{-50, 100} << document::DrawPoint{700, 100} << QList<int>{1, 100, 640, 100};
}

void LabShapeTest::drawSegmentInterpolates()
{
    QFETCH(document::DrawPoint, from);
    QFETCH(document::DrawPoint, to);
    QFETCH(QList<int>, positions);
    SampleBlock block;
    document::DrawSegment(block, from, to);
    for (qsizetype i = 0; i < positions.size(); i += 2)
        QCOMPARE(int{block[positions[i]]}, positions[i + 1]);
}

void LabShapeTest::strokesUndoAndRedo()
{
    SampleBlock start;
    start[5] = 123;
    document::DrawnSignal drawing;
    QVERIFY(!drawing.CanUndo());
    drawing.BeginStroke(start, {100, 50});
    QVERIFY(drawing.ContinueStroke({102, 70}));
    QVERIFY(drawing.ContinueStroke({104, 70}));
    drawing.EndStroke();
    QVERIFY(!drawing.ContinueStroke({200, 1}));  // no stroke under way
    const SampleBlock first = drawing.Samples();
    QCOMPARE(int{first[5]}, 123);  // drawn from what was there
    QCOMPARE(int{first[101]}, 60);
    QCOMPARE(int{first[104]}, 70);
    QCOMPARE(int{first[105]}, 0);

    drawing.BeginStroke(first, {1, -9});
    drawing.EndStroke();
    QVERIFY(drawing.Undo());  // the whole second stroke
    QVERIFY(drawing.Samples() == first);
    QVERIFY(drawing.Undo());
    QVERIFY(drawing.Samples() == start);
    QVERIFY(!drawing.Undo());
    QVERIFY(drawing.Redo());
    QVERIFY(drawing.Samples() == first);
    drawing.Clear(drawing.Samples());
    QVERIFY(drawing.Samples() == SampleBlock{});
    QVERIFY(!drawing.CanRedo());  // a new step drops what was undone
    QVERIFY(drawing.Undo());
    QVERIFY(drawing.Samples() == first);
}

void LabShapeTest::sourceChoiceAndWaveControls()
{
    lab::SourcePanel* panel = lab_test::Source(*window_);
    QStringList sources;
    for (int i = 0; i < panel->SourceBox()->count(); ++i)
        sources << panel->SourceBox()->itemText(i);
    QCOMPARE(sources, QStringList({"File", "Wave", "Drawn"}));
    QStringList waves;
    for (int i = 0; i < panel->WaveBox()->count(); ++i)
        waves << panel->WaveBox()->itemText(i);
    QCOMPARE(waves, QStringList({"sine", "cosine", "square", "sawtooth", "triangle", "noise"}));
    QCOMPARE(panel->CyclesSpinBox()->accessibleName(), QStringLiteral("Cycles"));
    QCOMPARE(panel->SeedSpinBox()->maximum(), 4294967295.0);

    // No file: the default square wave, of one cycle, at 44100 Hz.
    ChooseSource(document::SourceKind::Wave);
    const document::Session& state = lab_test::State(*window_);
    QVERIFY(state.IsOpen());
    QCOMPARE(state.Rate(), document::DefaultSignalRate);
    analysis::WaveParameters square;
    square.cycles = 1.0;
    LAB_VERIFY_FINE(SameBlocks("the wave", state.Source(), analysis::MakeWave(square)));
    QCOMPARE(panel->CyclesSpinBox()->value(), 1.0);

    // Each control reaches the wave; parameters it does not use are disabled.
    panel->WaveBox()->setFocus();
    QTest::keyClick(panel->WaveBox(), Qt::Key_Up);  // cosine
    panel->CyclesSpinBox()->setValue(2.5);
    panel->AmplitudeSpinBox()->setValue(1000);
    panel->PhaseSpinBox()->setValue(-30.0);
    analysis::WaveParameters cosine;
    cosine.shape = analysis::WaveShape::Cosine;
    cosine.cycles = 2.5;
    cosine.amplitude = 1000;
    cosine.phaseDeg = -30.0;
    LAB_VERIFY_FINE(SameBlocks("the cosine", state.Source(), analysis::MakeWave(cosine)));
    QVERIFY(!panel->DutySpinBox()->isEnabled());
    QVERIFY(!panel->SeedSpinBox()->isEnabled());
    QVERIFY(*lab_test::Signal(*window_)->Plot().source == state.Source());

    // A file open: its stretch, and a wave then takes the file's rate.
    LAB_VERIFY_FINE(lab_test::Opened(*window_, fixture_));
    QCOMPARE(state.Kind(), document::SourceKind::File);
    QCOMPARE(panel->SourceBox()->currentText(), QStringLiteral("File"));
    const SampleBlock fileSamples = state.Source();
    ChooseSource(document::SourceKind::Wave);
    QCOMPARE(state.Rate(), lab_test::FixtureRate);
    LAB_VERIFY_FINE(SameBlocks("the wave again", state.Source(), analysis::MakeWave(cosine)));
    // Drawn before any stroke: the drawing starts as what was shown.
    ChooseSource(document::SourceKind::Drawn);
    LAB_VERIFY_FINE(SameBlocks("the drawing", state.Source(), analysis::MakeWave(cosine)));
    ChooseSource(document::SourceKind::File);
    LAB_VERIFY_FINE(SameBlocks("the file again", state.Source(), fileSamples));
}

void LabShapeTest::switchesMatchAnEmptiedRebuild_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("how");     // what the user does
    QTest::addColumn<QList<int>>("out");  // harmonics left out by mutes
    QTest::addColumn<QList<int>>("soloed");
    QTest::addColumn<QString>("switchesText");  // in the summary after the order
    QTest::newRow("keys 1 and 3") << 0 << "1 3" << QList<int>{1, 3} << QList<int>{} << ", 2 muted";
    QTest::newRow("key 0 is harmonic 10") << 1 << "0" << QList<int>{10} << QList<int>{} << ", 1 muted";
    QTest::newRow("key twice unmutes") << 0 << "2 2" << QList<int>{} << QList<int>{} << "";
    QTest::newRow("Shift solos") << 0 << "S2 S5" << QList<int>{} << QList<int>{2, 5} << ", 2 soloed";
    QTest::newRow("muted beats soloed") << 1 << "S1 S2 1" << QList<int>{1} << QList<int>{1, 2} << ", 1 muted, 2 soloed";
    QTest::newRow("table Space mutes rows 0..2") << 0 << "space" << QList<int>{0, 1, 2} << QList<int>{} << ", 3 muted";
    QTest::newRow("table S solos rows 0..2") << 1 << "s" << QList<int>{} << QList<int>{} << ", 3 soloed";
}

void LabShapeTest::switchesMatchAnEmptiedRebuild()
{
    QFETCH(int, order);
    QFETCH(QString, how);
    QFETCH(QList<int>, out);
    QFETCH(QList<int>, soloed);
    QFETCH(QString, switchesText);
    LAB_VERIFY_FINE(lab_test::Opened(*window_, fixture_));
    const Order chosen = order == 1 ? Order::ByAmplitude : Order::ByHarmonic;
    lab_test::Controller(*window_)->SetOrder(chosen);
    const document::Session& state = lab_test::State(*window_);
    const int n = state.N();

    if (how == QLatin1String("space") || how == QLatin1String("s")) {
        // The first three rows as shown (by entry): in amplitude order, their harmonics are the loudest.
        lab::CoefficientTable* table = lab_test::Coefficients(*window_);
        table->setFocus();
        table->selectionModel()->select(QItemSelection(table->model()->index(0, 0), table->model()->index(2, 0)),
                                        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QList<int> rows;
        for (int entry = 0; entry < 3; ++entry)
            rows << static_cast<int>(state.Tables().Harmonic[entry]);
        if (how == QLatin1String("s"))
            soloed = rows;
        QCOMPARE(table->SelectedHarmonics(), rows);
        QTest::keyClick(table, how == QLatin1String("s") ? Qt::Key_S : Qt::Key_Space);
    } else {
        lab_test::Signal(*window_)->setFocus();
        for (const QString& key : how.split(u' ')) {
            const bool shift = key.startsWith(u'S');
            const int digit = key.back().digitValue();
            QTest::keyClick(lab_test::Signal(*window_), static_cast<Qt::Key>(Qt::Key_0 + digit),
                            shift ? Qt::ShiftModifier : Qt::NoModifier);
        }
    }

    const std::vector<int> outs(out.begin(), out.end());
    const std::vector<int> solos(soloed.begin(), soloed.end());
    const SampleBlock want = EmptiedRebuild(state.Source(), chosen, n, outs, solos);
    LAB_VERIFY_FINE(SameBlocks("the rebuild", state.Rebuild(), want));
    LAB_VERIFY_FINE(SameBlocks("the signal view's rebuild", *lab_test::Signal(*window_)->Plot().rebuilt, want));
    const QString orderText =
        chosen == Order::ByAmplitude ? QStringLiteral("by amplitude") : QStringLiteral("by harmonic");
    QCOMPARE(lab_test::Summary(*window_)->text(), SummaryOf(state.Source(), want, n, orderText + switchesText));
    // The table says which are switched.
    if (!out.isEmpty()) {
        const lab::CoefficientModel* model = lab_test::CoefficientData(*window_);
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->HarmonicOf(row) == out.front())
                QVERIFY(model->index(row, lab::CoefficientModel::SwitchColumn).data().toString().startsWith(u"muted"));
    }
}

void LabShapeTest::editsSetAmplitudeAndPhase()
{
    LAB_VERIFY_FINE(lab_test::Opened(*window_, fixture_));
    lab_test::Controller(*window_)->SetOrder(Order::ByAmplitude);
    lab::CoefficientModel* model = lab_test::CoefficientData(*window_);
    const document::Session& state = lab_test::State(*window_);
    // Harmonic 40, quiet in the fixture, made the loudest: the order follows the edit.
    int row = 0;
    while (model->HarmonicOf(row) != 40)
        ++row;
    QVERIFY(model->flags(model->index(row, lab::CoefficientModel::AmplitudeColumn)) & Qt::ItemIsEditable);
    QVERIFY(!(model->flags(model->index(row, lab::CoefficientModel::CosColumn)) & Qt::ItemIsEditable));
    QVERIFY(model->setData(model->index(row, lab::CoefficientModel::AmplitudeColumn), 30000.0));
    QCOMPARE(state.Tables().Harmonic[1], 40.0f);
    // The phase edit keeps the amplitude the table shows.
    row = 0;
    while (model->HarmonicOf(row) != 40)
        ++row;
    const double amplitude = model->Row(row).amplitude;
    QVERIFY(std::abs(amplitude - 30000.0) < 0.01);  // 30000 through float cos and sin
    QVERIFY(model->setData(model->index(row, lab::CoefficientModel::PhaseColumn), 60.0));
    QVERIFY(!model->setData(model->index(row, lab::CoefficientModel::AmplitudeColumn), -1.0));  // refused
    QVERIFY(state.Shaping().edits[40] == (analysis::Edit{amplitude, 60.0}));

    // The tables and the rebuild are the core's for the same edit.
    analysis::Shaping shaping;
    shaping.edits[40] = analysis::Edit{amplitude, 60.0};
    analysis::Decomposition want;
    analysis::Decompose(state.Source(), shaping, want);
    QCOMPARE(state.Tables().CosCoef[1], want.byAmplitude.CosCoef[1]);
    QCOMPARE(state.Tables().SinCoef[1], want.byAmplitude.SinCoef[1]);
    QCOMPARE(state.Tables().Power[1], want.byAmplitude.Power[1]);
    SampleBlock rebuilt;
    want.sweep.Rebuilt(Order::ByAmplitude, state.N(), rebuilt);
    LAB_VERIFY_FINE(SameBlocks("the edited rebuild", state.Rebuild(), rebuilt));

    QVERIFY(lab_test::Shaping(*window_)->Action(lab::ShapeActions::Id::ResetEdits)->isEnabled());
    lab_test::Shaping(*window_)->Action(lab::ShapeActions::Id::ResetEdits)->trigger();
    QVERIFY(!state.Shaping().HasEdits());
    analysis::Decomposition analysed;
    analysis::Decompose(state.Source(), analysed);
    QCOMPARE(state.Tables().Harmonic, analysed.byAmplitude.Harmonic);
}

// Typed into an amplitude or phase cell of harmonic 3 and Return pressed: the
// number as typed, in the locale's form or with a point, or a refusal that
// keeps the editor open and says why. Return without typing is no edit.
void LabShapeTest::aCellEditorTakesTheTextAsTyped_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");    // null: Return without typing
    QTest::addColumn<double>("expected");  // NaN: refused
    const double refused = std::numeric_limits<double>::quiet_NaN();
    const int amplitude = lab::CoefficientModel::AmplitudeColumn;
    const int phase = lab::CoefficientModel::PhaseColumn;
    QTest::newRow("phase, no typing") << phase << "C" << QString() << 0.0;
    QTest::newRow("amplitude, no typing") << amplitude << "C" << QString() << 0.0;
    QTest::newRow("phase 45.123456") << phase << "C"
                                     << "45.123456" << 45.123456;
    QTest::newRow("phase 1e6") << phase << "C"
                               << "1e6" << 1e6;
    QTest::newRow("phase -720") << phase << "C"
                                << "-720" << -720.0;
    QTest::newRow("amplitude 1e6") << amplitude << "C"
                                   << "1e6" << 1e6;
    QTest::newRow("amplitude at the bound") << amplitude << "C"
                                            << "1e9" << document::MaxEditAmplitude;
    QTest::newRow("amplitude 1e39") << amplitude << "C"
                                    << "1e39" << refused;
    QTest::newRow("amplitude above the bound") << amplitude << "C"
                                               << "1000000001" << refused;
    QTest::newRow("amplitude -1") << amplitude << "C"
                                  << "-1" << refused;
    QTest::newRow("phase abc") << phase << "C"
                               << "abc" << refused;
    QTest::newRow("phase empty") << phase << "C"
                                 << "" << refused;
    QTest::newRow("Russian amplitude 2,5") << amplitude << "ru_RU"
                                           << "2,5" << 2.5;
    QTest::newRow("Russian amplitude 2.5") << amplitude << "ru_RU"
                                           << "2.5" << 2.5;
    QTest::newRow("Russian phase -0,125") << phase << "ru_RU"
                                          << "-0,125" << -0.125;
}

void LabShapeTest::aCellEditorTakesTheTextAsTyped()
{
    QFETCH(int, column);
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QFETCH(double, expected);
    constexpr int Harmonic = 3;
    LAB_VERIFY_FINE(lab_test::Opened(*window_, fixture_));
    lab_test::Controller(*window_)->SetOrder(Order::ByHarmonic);
    lab::CoefficientTable* table = lab_test::Coefficients(*window_);
    table->setLocale(QLocale(locale));
    const document::Session& state = lab_test::State(*window_);
    const analysis::SpectrumTables before = state.Tables();

    // Sorted by entry: in harmonic order row 3 holds harmonic 3.
    const QModelIndex cell = table->model()->index(Harmonic, column);
    QCOMPARE(lab_test::CoefficientData(*window_)->HarmonicOf(Harmonic), Harmonic);
    table->setFocus();
    table->setCurrentIndex(cell);
    table->edit(cell);
    QPointer<QLineEdit> editor = table->viewport()->findChild<QLineEdit*>();
    QVERIFY2(editor != nullptr, "the cell is edited as text");
    if (!typed.isNull()) {
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, typed);
    }
    QTest::keyClick(editor, Qt::Key_Return);

    if (std::isnan(expected)) {
        QVERIFY2(editor && editor->isVisible(), "the editor stays open");
        QVERIFY2(!window_->statusBar()->currentMessage().isEmpty(), "a refusal is said");
        QVERIFY(!state.Shaping().HasEdits());
        QTest::keyClick(editor, Qt::Key_Escape);
        return;
    }
    QTRY_VERIFY(!editor || !editor->isVisible());
    if (typed.isNull()) {
        QVERIFY2(!state.Shaping().HasEdits(), "Return without typing is no edit");
        QVERIFY(!lab_test::Shaping(*window_)->Action(lab::ShapeActions::Id::ResetEdits)->isEnabled());
        QCOMPARE(state.Tables().CosCoef[Harmonic], before.CosCoef[Harmonic]);
        QCOMPARE(state.Tables().SinCoef[Harmonic], before.SinCoef[Harmonic]);
        return;
    }
    QVERIFY(state.Shaping().edits[Harmonic].has_value());
    const analysis::Edit& edit = *state.Shaping().edits[Harmonic];
    QCOMPARE(column == lab::CoefficientModel::AmplitudeColumn ? edit.amplitude : edit.phaseDeg, expected);
    QVERIFY(lab_test::Shaping(*window_)->Action(lab::ShapeActions::Id::ResetEdits)->isEnabled());
}

// The wave's boxes with decimals in a locale with a decimal comma: a point is
// taken as the decimal separator, not dropped (2.5 was 25).
void LabShapeTest::aDecimalBoxTakesAPointInAnyLocale()
{
    QDoubleSpinBox* cycles = lab_test::Source(*window_)->CyclesSpinBox();
    for (const QString& typed : {QStringLiteral("2.5"), QStringLiteral("2,5")}) {
        cycles->setLocale(QLocale(QStringLiteral("ru_RU")));
        cycles->setEnabled(true);
        cycles->setFocus();
        cycles->selectAll();
        QTest::keyClick(cycles, Qt::Key_Backspace);
        QTest::keyClicks(cycles, typed);
        QTest::keyClick(cycles, Qt::Key_Return);
        QCOMPARE(cycles->value(), 2.5);
        cycles->setValue(1.0);
    }
}

// The loudest edit there can be leaves every term within 32 bits: the rebuild
// saturates by sign, never wraps a huge positive term to the most negative.
void LabShapeTest::anEditIsBoundedSoEveryTermFits()
{
    LAB_VERIFY_FINE(lab_test::Opened(*window_, fixture_));
    lab_test::Controller(*window_)->SetOrder(Order::ByHarmonic);
    lab_test::Controller(*window_)->SetN(1);
    lab::SessionController* controller = lab_test::Controller(*window_);
    const document::Session& state = lab_test::State(*window_);
    for (const double phase : {0.0, 45.0, 180.0}) {
        QVERIFY(controller->SetEdit(1, analysis::Edit{document::MaxEditAmplitude, phase}));
        const double c = state.Tables().CosCoef[1];
        const double s = state.Tables().SinCoef[1];
        QVERIFY2(std::abs(c) + std::abs(s) < 2147483647.0, "a term is at most |C| + |S|");
    }
    // Phase 180: the term at position 320 (angle pi) is +1e9, at 640 (angle 2 pi) -1e9.
    QCOMPARE(state.Rebuild()[320], std::int16_t{32767});
    QCOMPARE(state.Rebuild()[640], std::int16_t{-32768});
    const analysis::Shaping atBound = state.Shaping();
    for (const double amplitude : {std::nextafter(document::MaxEditAmplitude, DBL_MAX), 9.3e18, double{FLT_MAX}})
        QVERIFY2(!controller->SetEdit(1, analysis::Edit{amplitude, 180.0}), qPrintable(QString::number(amplitude)));
    QVERIFY(state.Shaping() == atBound);
    QCOMPARE(state.Rebuild()[320], std::int16_t{32767});
}

// An edit in force shows as the switches do: its row says so and the status
// line counts it. Moving the stretch keeps switches and edits; another file
// starts without any and says so.
void LabShapeTest::editsShowAndEndWithTheFile()
{
    LAB_VERIFY_FINE(lab_test::Opened(*window_, fixture_));
    lab_test::Controller(*window_)->SetOrder(Order::ByHarmonic);
    lab::SessionController* controller = lab_test::Controller(*window_);
    lab::CoefficientModel* model = lab_test::CoefficientData(*window_);
    const document::Session& state = lab_test::State(*window_);
    const auto switchText = [&](int harmonic) {
        return model->index(harmonic, lab::CoefficientModel::SwitchColumn).data().toString();
    };
    QVERIFY(controller->SetEdit(5, analysis::Edit{100.0, 30.0}));
    QVERIFY(controller->SetEdit(7, analysis::Edit{200.0, 0.0}));
    controller->SwitchHarmonics({7}, lab::SessionController::Switch::Mute);
    QCOMPARE(switchText(5), QStringLiteral("edited"));
    QCOMPARE(switchText(7), QStringLiteral("muted, edited"));
    QCOMPARE(switchText(6), QString());
    QVERIFY2(lab_test::Summary(*window_)->text().contains(QStringLiteral(", 1 muted, 2 edited:")),
             qPrintable(lab_test::Summary(*window_)->text()));

    lab_test::Controller(*window_)->SetStart(lab_test::BurstStart);
    LAB_VERIFY_FINE(lab_test::Settled(*window_));
    QCOMPARE(state.Start(), std::int64_t{lab_test::BurstStart});
    QVERIFY(state.Shaping().edits[5].has_value() && state.Shaping().switches.muted[7]);
    QCOMPARE(switchText(5), QStringLiteral("edited"));

    const QString other = dir_.filePath(QStringLiteral("other.wav"));
    QVERIFY(QFile::copy(fixture_, other));
    LAB_VERIFY_FINE(lab_test::Opened(*window_, other));
    QVERIFY(state.Shaping() == analysis::Shaping{});
    QCOMPARE(switchText(5), QString());
    QCOMPARE(switchText(7), QString());
    QVERIFY2(!lab_test::Summary(*window_)->text().contains(QStringLiteral("edited")),
             qPrintable(lab_test::Summary(*window_)->text()));
    QCOMPARE(window_->statusBar()->currentMessage(),
             QStringLiteral("Another file: no harmonic is muted, soloed or edited."));
    QVERIFY(!lab_test::Shaping(*window_)->Action(lab::ShapeActions::Id::ResetEdits)->isEnabled());
}

// What was said of the last file (its scan failed) is not left over the next
// one's status line, the readout a screen reader reads.
void LabShapeTest::aFileSaysNothingOfTheLastOne()
{
    LAB_VERIFY_FINE(lab_test::Opened(*window_, fixture_));
    const QString failure = QStringLiteral("The file could not be read past 0.5 s.");
    emit lab_test::Scanner(*window_)->failed(failure);
    QCOMPARE(window_->statusBar()->currentMessage(), failure);
    const QString other = dir_.filePath(QStringLiteral("next.wav"));
    QVERIFY(QFile::copy(fixture_, other));
    LAB_VERIFY_FINE(lab_test::Opened(*window_, other));
    QCOMPARE(window_->statusBar()->currentMessage(), QString());
}

// A wave shown before any file is open: Play file and Loudest stretch, which
// need a file, are disabled rather than enabled and doing nothing.
void LabShapeTest::withoutAFileNothingOffersOne()
{
    ChooseSource(SourceKind::Wave);
    QTRY_VERIFY(lab_test::State(*window_).IsOpen());
    QVERIFY(!lab_test::State(*window_).HasFile());
    QVERIFY(lab_test::Playback(*window_)->PlayRebuildAction()->isEnabled());
    QVERIFY(!lab_test::Playback(*window_)->PlayFileAction()->isEnabled());
    QVERIFY(!lab_test::Actions(*window_)->Action(lab::WindowActions::Id::Loudest)->isEnabled());
    LAB_VERIFY_FINE(lab_test::Opened(*window_, fixture_));
    QVERIFY(lab_test::Playback(*window_)->PlayFileAction()->isEnabled());
    QVERIFY(lab_test::Actions(*window_)->Action(lab::WindowActions::Id::Loudest)->isEnabled());
}

void LabShapeTest::drawingWithThePointer()
{
    ChooseSource(document::SourceKind::Wave);
    lab_test::Shaping(*window_)->Action(lab::ShapeActions::Id::Draw)->setChecked(true);
    lab::SignalView* view = lab_test::Signal(*window_);
    const SampleBlock wave = lab_test::State(*window_).Source();
    const drawing::SignalMapping mapping = view->Mapping();
    // A stroke from position 100 at 8000 to position 200 at -8000, in three pointer steps.
    const QPoint a = mapping.ToPixel(100, 8000.0);
    const QPoint b = mapping.ToPixel(150, 0.0);
    const QPoint c = mapping.ToPixel(200, -8000.0);
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, a);
    QTest::mouseMove(view, b);
    QTest::mouseMove(view, c);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, c);
    const document::Session& state = lab_test::State(*window_);
    QCOMPARE(state.Kind(), document::SourceKind::Drawn);
    // One pixel is this many sample units up and positions across: how far a
    // pointer position can be from a value on a line falling 160 a position.
    const double perPixel = (mapping.High() - mapping.Low()) / mapping.Area().height();
    const double positionsPerPixel = double(analysis::SampleCount - 1) / (mapping.Area().width() - 1);
    const double slack = perPixel + 160.0 * std::max(1.0, positionsPerPixel) + 1.0;
    for (int j = 100; j <= 200; ++j) {
        const double line = 8000.0 - 16000.0 * (j - 100) / 100.0;
        QVERIFY2(std::abs(state.Source()[j] - line) <= slack,
                 qPrintable(QStringLiteral("position %1: %2, want about %3").arg(j).arg(state.Source()[j]).arg(line)));
    }
    // Untouched around the stroke, beyond the positions its end pixels hold.
    const int reach = static_cast<int>(std::ceil(positionsPerPixel));
    QCOMPARE(state.Source()[100 - reach], wave[100 - reach]);
    QCOMPARE(state.Source()[200 + reach], wave[200 + reach]);
    QVERIFY(*view->Plot().source == state.Source());
    const SampleBlock drawn = state.Source();

    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    LAB_VERIFY_FINE(SameBlocks("undone", state.Source(), wave));
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    LAB_VERIFY_FINE(SameBlocks("redone", state.Source(), drawn));
    lab_test::Shaping(*window_)->Action(lab::ShapeActions::Id::ClearDrawing)->trigger();
    LAB_VERIFY_FINE(SameBlocks("cleared", state.Source(), SampleBlock{}));
}

void LabShapeTest::saveSignalAsReadsBack()
{
    ChooseSource(document::SourceKind::Wave);
    lab_test::Source(*window_)->WaveBox()->setFocus();
    QTest::keyClick(lab_test::Source(*window_)->WaveBox(), Qt::Key_End);  // noise: every sample its own
    const SampleBlock noise = lab_test::State(*window_).Source();
    QCOMPARE(noise, analysis::MakeWave({analysis::WaveShape::Noise}));
    const QString path = dir_.filePath(QStringLiteral("signal.wav"));
    QVERIFY(lab_test::Exporter(*window_)->Signal(path));
    LAB_VERIFY_FINE(lab_test::Opened(*window_, path));
    QCOMPARE(lab_test::State(*window_).Info().frames, std::int64_t{analysis::SampleCount});
    QCOMPARE(lab_test::State(*window_).Info().channels, 1);
    QCOMPARE(lab_test::State(*window_).Rate(), document::DefaultSignalRate);
    LAB_VERIFY_FINE(SameBlocks("the signal read back", lab_test::State(*window_).Source(), noise));
}

// With the mean term, the traces are the rebuild, term by term; at most twelve.
void LabShapeTest::componentsAddUpToTheRebuild()
{
    LAB_VERIFY_FINE(lab_test::Opened(*window_, fixture_));
    lab_test::Controller(*window_)->SetOrder(Order::ByAmplitude);
    lab_test::Controller(*window_)->SetN(6);
    const document::Session& state = lab_test::State(*window_);
    const int muted = static_cast<int>(state.Tables().Harmonic[2]);
    lab_test::Controller(*window_)->SwitchHarmonics({muted}, lab::SessionController::Switch::Mute);
    const lab::ComponentsView* view = lab_test::Components(*window_);
    QCOMPARE(view->accessibleName(), QStringLiteral("Components"));
    const std::vector<document::Component>& components = view->Components();
    QCOMPARE(components.size(), std::size_t{5});  // entries 1..6 but the muted one
    QCOMPARE(components[1].entry, 3);
    analysis::SpectrumTables meanOnly;
    meanOnly.CosCoef[0] = state.Tables().CosCoef[0];
    SampleBlock sum;
    analysis::Resynthesize(meanOnly, 1, sum);
    for (int j = 1; j <= analysis::SampleCount; ++j) {
        int total = sum[j];
        for (const document::Component& component : components)
            total += component.terms[j];
        sum[j] = static_cast<std::int16_t>(std::clamp(total, -32768, 32767));
    }
    LAB_VERIFY_FINE(SameBlocks("the components' sum", sum, state.Rebuild()));

    lab_test::Controller(*window_)->SetN(40);
    QCOMPARE(view->Components().size(), std::size_t{lab::ComponentsView::MostShown});
    QSet<QRgb> colours;
    for (int i = 0; i < lab::ComponentsView::MostShown; ++i)
        colours.insert(lab::ComponentsView::ColorOf(i));
    QCOMPARE(colours.size(), lab::ComponentsView::MostShown);
}

void LabShapeTest::periodicExtensionMarksTheJump()
{
    ChooseSource(document::SourceKind::Wave);
    lab_test::Source(*window_)->WaveBox()->setFocus();
    QTest::keyClick(lab_test::Source(*window_)->WaveBox(), Qt::Key_Down);  // sawtooth: from -A up to near +A, then back
    lab::SignalView* view = lab_test::Signal(*window_);
    QVERIFY(view->SignalRect() == view->PlotRect());
    lab_test::Shaping(*window_)->Action(lab::ShapeActions::Id::PeriodicExtension)->setChecked(true);
    QVERIFY(view->PeriodicExtension());
    QVERIFY(view->SignalRect().width() < view->PlotRect().width() * 0.7);
    const SampleBlock& source = lab_test::State(*window_).Source();
    QCOMPARE(view->Jump(), int{source[1]} - int{source[640]});
    QVERIFY(view->Jump() != 0);
    // The red mark between sample 640 and the repeat's sample 1.
    const drawing::SignalMapping mapping = view->Mapping();
    const int x = (mapping.X(640) + mapping.X(641)) / 2;
    const int y = (mapping.Y(source[640]) + mapping.Y(source[1])) / 2;
    const QImage image = view->Image().scaled(view->size());
    bool marked = false;
    for (int dx = -1; dx <= 1; ++dx)
        marked = marked || image.pixel(x + dx, y) == drawing::ResidualColor;
    QVERIFY(marked);
    // The repeats: faded traces left of the block where the plain view has none.
    const QRect left(0, 0, mapping.Area().left() - 1, view->height());
    lab_test::Shaping(*window_)->Action(lab::ShapeActions::Id::PeriodicExtension)->setChecked(false);
    const QImage plain = view->Image().scaled(view->size()).copy(left);
    lab_test::Shaping(*window_)->Action(lab::ShapeActions::Id::PeriodicExtension)->setChecked(true);
    QVERIFY(view->Image().scaled(view->size()).copy(left) != plain);
    // The y axis's labels and title keep their margin: the faded rebuild
    // (bluish on white) stops where the block's own plot begins.
    const QImage shown = view->Image().scaled(view->size());
    for (int px = static_cast<int>(std::ceil(view->SignalRect().left())); px < mapping.Area().left() - 1; ++px) {
        for (int py = mapping.Area().top(); py <= mapping.Area().bottom(); ++py) {
            const QColor c = shown.pixelColor(px, py);
            QVERIFY2(c.blue() <= c.red() + 8, qPrintable(QStringLiteral("faded repeat at %1,%2").arg(px).arg(py)));
        }
    }
}

void LabShapeTest::notesInTheTableAndTheSpectrum()
{
    LAB_VERIFY_FINE(lab_test::Opened(*window_, fixture_));
    // Harmonic 10 at 8000 Hz is 125 Hz: 69 + 12 log2(125 / 440) = 47.21, B2 and 21 cents above.
    const QString note = QStringLiteral("B2 +21¢");
    const lab::CoefficientModel* model = lab_test::CoefficientData(*window_);
    QCOMPARE(model->index(10, lab::CoefficientModel::NoteColumn).data().toString(), note);
    QCOMPARE(model->index(0, lab::CoefficientModel::NoteColumn).data().toString(), QString());  // the mean term
    const lab::SpectrumView* spectrum = lab_test::Spectrum(*window_);
    const QString tip = spectrum->ToolTipAt(spectrum->Mapping().BarLeft(10) + 0.5);
    QVERIFY2(tip.endsWith(note), qPrintable(tip));
}

// Each switch, edit and stroke hands the loop the new rebuild; a wave at
// another rate than the one playing starts the player again at its rate.
void LabShapeTest::soundFollowsEveryChange()
{
    auto output = std::make_unique<KeptOutput>();
    const KeptOutput* kept = output.get();
    window_ = std::make_unique<MainWindow>(std::move(output));
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    ChooseSource(document::SourceKind::Wave);
    // At the pitch of 640 samples at the rate the exact loop plays (a wave's own is 220 Hz).
    lab_test::Playback(*window_)->SetPitch(playback::RecordingFundamental(document::DefaultSignalRate));
    lab_test::Playback(*window_)->PlayRebuild();
    QCOMPARE(kept->rates, std::vector<int>{document::DefaultSignalRate});
    const document::Session& state = lab_test::State(*window_);
    lab::SessionController* controller = lab_test::Controller(*window_);
    const auto handedNow = [&](const char* what) {
        return kept->handed.back() == state.Rebuild() ? QString() : QStringLiteral("%1: not handed").arg(what);
    };
    const SampleBlock before = kept->handed.back();
    controller->SwitchHarmonics({3}, lab::SessionController::Switch::Mute);  // the wave's first overtone
    QVERIFY(!(state.Rebuild() == before));
    LAB_VERIFY_FINE(handedNow("a switch"));
    QVERIFY(controller->SetEdit(12, analysis::Edit{5000.0, 90.0}));
    LAB_VERIFY_FINE(handedNow("an edit"));
    controller->BeginStroke({10, 20000});
    controller->ContinueStroke({300, -20000});
    LAB_VERIFY_FINE(handedNow("a stroke"));
    controller->EndStroke();
    controller->UndoDrawing();
    LAB_VERIFY_FINE(handedNow("an undo"));
    // The file's rate: the player starts again at it, and switching back to the wave keeps it.
    LAB_VERIFY_FINE(lab_test::Opened(*window_, fixture_));
    QCOMPARE(kept->rates, (std::vector<int>{document::DefaultSignalRate, lab_test::FixtureRate}));
    LAB_VERIFY_FINE(handedNow("the file"));
    lab_test::Playback(*window_)->SetPitch(playback::RecordingFundamental(lab_test::FixtureRate));
    ChooseSource(document::SourceKind::Wave);
    QCOMPARE(kept->rates.size(), std::size_t{2});
    LAB_VERIFY_FINE(handedNow("the wave at the file's rate"));
}

// The presets are a row of buttons and a menu; each shows a wave of one cycle
// from N = 1 with harmonics 1..16 in view; ] and [ step N through the
// harmonics the wave has, and no other action of the window takes those keys.
void LabShapeTest::presetsAndHarmonicSteps()
{
    lab::PresetActions* presets = lab_test::Presets(*window_);
    const document::Session& state = lab_test::State(*window_);
    auto* bar = window_->findChild<QToolBar*>(QStringLiteral("presetsToolBar"));
    QVERIFY(bar != nullptr && bar->isVisible());
    QMenu* menu = nullptr;
    for (QAction* action : window_->menuBar()->actions())
        if (action->text() == QStringLiteral("&Presets"))
            menu = action->menu();
    QVERIFY(menu != nullptr);
    const struct {
        lab::PresetActions::Preset preset;
        analysis::WaveShape shape;
    } cases[] = {{lab::PresetActions::Preset::Sawtooth, analysis::WaveShape::Sawtooth},
                 {lab::PresetActions::Preset::Square, analysis::WaveShape::Square}};
    for (const auto& c : cases) {
        QAction* action = presets->PresetAction(c.preset);
        QVERIFY(menu->actions().contains(action));
        QWidget* button = bar->widgetForAction(action);
        QVERIFY(button != nullptr && button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(state.Kind(), document::SourceKind::Wave);
        QCOMPARE(state.Wave().shape, c.shape);
        QCOMPARE(state.Wave().cycles, 1.0);
        QCOMPARE(state.N(), 1);
        QVERIFY(state.HarmonicView() == document::FirstSixteen);
        QCOMPARE(lab_test::Controls(*window_)->NSpinBox()->value(), 1);
    }
    // On a recording the spectrum opens on every harmonic; building it up shows the first sixteen.
    LAB_VERIFY_FINE(lab_test::Opened(*window_, fixture_));
    lab_test::Spectrum(*window_)->SetSpan(document::AllHarmonics);
    presets->PresetAction(lab::PresetActions::Preset::BuildItUp)->trigger();
    QCOMPARE(state.Kind(), document::SourceKind::File);
    QCOMPARE(state.N(), 1);
    QVERIFY(lab_test::Spectrum(*window_)->Span() == document::FirstSixteen);
    presets->PresetAction(lab::PresetActions::Preset::Square)->trigger();
    // The square: odd harmonics only, from the keyboard wherever the focus is but in a text field.
    lab_test::Signal(*window_)->setFocus();
    for (int want : {3, 5, 7}) {
        QTest::keyClick(lab_test::Signal(*window_), Qt::Key_BracketRight);
        QCOMPARE(state.N(), want);
    }
    QTest::keyClick(lab_test::Signal(*window_), Qt::Key_BracketLeft);
    QCOMPARE(state.N(), 5);
    QTest::mouseClick(bar->widgetForAction(presets->RemoveHarmonicAction()), Qt::LeftButton);
    QCOMPARE(state.N(), 3);
    presets->RemoveHarmonicAction()->trigger();
    presets->RemoveHarmonicAction()->trigger();
    QCOMPARE(state.N(), 1);
    QCOMPARE(window_->statusBar()->currentMessage(), QStringLiteral("N is 1: no harmonic to remove."));
    for (QAction* action : window_->findChildren<QAction*>()) {
        if (action == presets->AddHarmonicAction() || action == presets->RemoveHarmonicAction())
            continue;
        for (const QKeySequence& key : action->shortcuts())
            QVERIFY2(key != QKeySequence(Qt::Key_BracketRight) && key != QKeySequence(Qt::Key_BracketLeft),
                     qPrintable(action->text()));
    }
}

// Draw is a button one holds down: checked while on, with the cross cursor and
// a word in the status bar; Esc on the signal puts it down. A cleared drawing
// keeps the full 16-bit axis, so that a stroke means the sample values it shows.
void LabShapeTest::drawingIsATool()
{
    ChooseSource(document::SourceKind::Wave);
    QAction* draw = lab_test::Shaping(*window_)->Action(lab::ShapeActions::Id::Draw);
    auto* bar = window_->findChild<QToolBar*>(QStringLiteral("drawingToolBar"));
    QVERIFY(bar != nullptr && bar->isVisible());
    QWidget* button = bar->widgetForAction(draw);
    QVERIFY(button != nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    lab::SignalView* view = lab_test::Signal(*window_);
    QVERIFY(draw->isChecked());
    QVERIFY(view->DrawMode());
    QCOMPARE(view->cursor().shape(), Qt::CrossCursor);
    QVERIFY(lab_test::DrawingStatus(*window_)->isVisible());
    QVERIFY(lab_test::DrawingStatus(*window_)->text().contains(QStringLiteral("Esc")));

    view->setFocus();
    QTest::keyClick(view, Qt::Key_Escape);
    QVERIFY(!draw->isChecked());
    QVERIFY(!view->DrawMode());
    QCOMPARE(view->cursor().shape(), Qt::ArrowCursor);
    QVERIFY(!lab_test::DrawingStatus(*window_)->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(view->DrawMode());
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!view->DrawMode());

    lab_test::Shaping(*window_)->Action(lab::ShapeActions::Id::ClearDrawing)->trigger();
    QCOMPARE(lab_test::State(*window_).Kind(), document::SourceKind::Drawn);
    QVERIFY(view->Plot().range == drawing::ValueRange::Full16Bit);
    const drawing::SignalMapping mapping = view->Mapping();
    QVERIFY2(mapping.Low() <= -32768.0 && mapping.High() >= 32767.0,
             qPrintable(QStringLiteral("%1..%2").arg(mapping.Low()).arg(mapping.High())));
}

// View → Error as Share of the Signal puts the error curve on the status
// line's scale: the signal's RMS, summed plainly here.
void LabShapeTest::errorCurveOffersTheShareScale()
{
    LAB_VERIFY_FINE(lab_test::Opened(*window_, fixture_));
    const SampleBlock& source = lab_test::State(*window_).Source();
    double squares = 0.0;
    for (int j = 1; j <= analysis::SampleCount; ++j)
        squares += double(source[j]) * source[j];
    QCOMPARE(lab_test::ErrorCurve(*window_)->Plot().signalRms, 0.0);
    lab_test::ShareScaleAction(*window_)->setChecked(true);
    QVERIFY(lab_test::ErrorCurve(*window_)->ShareScale());
    QVERIFY(std::abs(lab_test::ErrorCurve(*window_)->Plot().signalRms - std::sqrt(squares / analysis::SampleCount)) <
            1e-9);
    lab_test::ShareScaleAction(*window_)->setChecked(false);
    QCOMPARE(lab_test::ErrorCurve(*window_)->Plot().signalRms, 0.0);
}

QTEST_MAIN(LabShapeTest)
#include "tst_lab_shape.moc"
