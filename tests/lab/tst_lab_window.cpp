// The lab's window, offscreen, on a fixture it writes: every control changes
// the state the core says it should, bad files leave the earlier one, the
// exports are the command-line tool's, and settings survive a restart.

#include <sys/resource.h>

#include <functional>
#include <memory>
#include <numbers>
#include <string_view>
#include <vector>

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QDockWidget>
#include <QDropEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabBar>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QtTest>

#include "analysis/decomposition.h"
#include "audio/overview.h"
#include "audio/sound_file.h"
#include "drawing/figure.h"
#include "lab/coefficient_model.h"
#include "lab/coefficient_table.h"
#include "lab/control_panel.h"
#include "lab/error_curve_view.h"
#include "lab/exploration.h"
#include "lab/exports.h"
#include "lab/file_scanner.h"
#include "lab/guide_dialog.h"
#include "lab/main_window.h"
#include "lab/overview_view.h"
#include "lab/session_controller.h"
#include "lab/signal_view.h"
#include "lab/source_panel.h"
#include "lab/spectrogram_view.h"
#include "lab/spectrum_view.h"
#include "lab/window_actions.h"
#include "lab_test_support.h"
#include "report/export.h"

using analysis::Order;
using lab::MainWindow;

namespace {

using lab_test::WaitMs;

std::unique_ptr<analysis::Decomposition> Expected(const QString& path, std::int64_t start, int channel)
{
    audio::Selection selection;
    selection.start = start;
    selection.channel = channel;
    auto decomposition = std::make_unique<analysis::Decomposition>();
    analysis::Decompose(audio::ReadSelection(path.toStdString(), selection), *decomposition);
    return decomposition;
}

// The status line as the window must show it, from the core's own sweep.
QString ExpectedSummary(const analysis::Decomposition& decomposition, int n, Order order)
{
    const analysis::SweepPoint& point = decomposition.sweep.Point(order, n);
    return QStringLiteral("N = %1 of 320, %2: RMS error %3, largest error %4")
               .arg(n)
               .arg(order == Order::ByAmplitude ? QStringLiteral("by amplitude") : QStringLiteral("by harmonic"))
               .arg(QLocale().toString(point.rms, 'f', 1))
               .arg(QLocale().toString(point.maxError)) +
           lab_test::ShareOfSignal(decomposition.source, point.rms);
}

analysis::SampleBlock RebuiltOf(const analysis::Decomposition& decomposition, Order order, int n)
{
    analysis::SampleBlock block;
    decomposition.sweep.Rebuilt(order, n, block);
    return block;
}

QMessageBox* OpenMessageBox(QWidget* window)
{
    for (QMessageBox* box : window->findChildren<QMessageBox*>())
        if (box->isVisible())
            return box;
    return nullptr;
}

int OpenMessageBoxes(QWidget* window)
{
    int shown = 0;
    for (QMessageBox* box : window->findChildren<QMessageBox*>())
        shown += box->isVisible() ? 1 : 0;
    return shown;
}

template <typename T>
QString Mismatch(const char* what, const T& got, const T& want)
{
    if (got == want)
        return {};
    return QStringLiteral("%1: got %2, want %3").arg(QLatin1String(what)).arg(got).arg(want);
}

// The character after a lone '&', lower case, or nothing.
QString Mnemonic(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return {};
}

// Texts that share a mnemonic (or a menu without one), or empty.
QString Clash(const QStringList& texts, bool everyOneNeedsOne)
{
    QHash<QString, QString> seen;
    for (const QString& text : texts) {
        const QString key = Mnemonic(text);
        if (key.isEmpty()) {
            if (everyOneNeedsOne)
                return QStringLiteral("no mnemonic in %1").arg(text);
            continue;
        }
        if (seen.contains(key))
            return QStringLiteral("%1 and %2 both take %3").arg(seen[key], text, key);
        seen.insert(key, text);
    }
    return {};
}

// Every mnemonic of the window at its level (menu bar titles, labels of
// controls, buttons) and in each menu is unique; empty when so.
QString MnemonicClash(MainWindow& window)
{
    QStringList windowLevel;
    for (const QAction* action : window.menuBar()->actions())
        windowLevel << action->text();
    const QString menus = Clash(windowLevel, true);
    if (!menus.isEmpty())
        return menus;
    for (const QLabel* label : window.findChildren<QLabel*>())
        if (label->buddy() != nullptr)
            windowLevel << label->text();
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
        windowLevel << button->text();
    QString clash = Clash(windowLevel, false);
    for (const QMenu* menu : window.findChildren<QMenu*>()) {
        QStringList items;
        for (const QAction* action : menu->actions())
            if (!action->isSeparator())
                items << action->text();
        if (clash.isEmpty())
            clash = Clash(items, false);
    }
    return clash;
}

// What a widget still lacks of the two explanations: a tooltip for the pointer
// and What's This (Shift+F1) for the keyboard; empty when it has both. A
// table's tooltips are its headers' and cells', from its model.
QString MissingExplanations(const QWidget& widget)
{
    QStringList missing;
    if (widget.toolTip().trimmed().isEmpty() && !qobject_cast<const QAbstractItemView*>(&widget))
        missing << QStringLiteral("tooltip");
    if (widget.whatsThis().trimmed().isEmpty())
        missing << QStringLiteral("What's This");
    return missing.join(QStringLiteral(" and "));
}

}  // namespace

class LabWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void nAndOrderPickFromTheSweep();
    void channelAndStartReadTheStretch();
    void keysMoveTheStretchAndChangeN();
    void typingEntersNumbers();
    void mouseOnOverviewAndErrorCurve();
    void viewOutOfSightShowsTheLatestWhenBroughtForward();
    void spectrogramOutOfSightAsksWhenBroughtForward();
    void loudestStretchFindsTheBurst();
    void loudestStretchOfAnotherChannelIsDropped();
    void badFilesLeaveTheEarlierOne();
    void exportsAreTheCommandLineTools();
    void exportsAreWholeOrNothing_data();
    void exportsAreWholeOrNothing();
    void overviewEnvelopeArrives();
    void dropOpensTheFile();
    void settingsKeepRecentFiles();
    void accessibleNamesAndRussian();
    void everyFocusableWidgetHasAName();
    void everyControlAndHeaderExplainsItself();
    void oneMessageBoxAtATime();
    void failedScanReachesTheStatusBar();
    void knownToneShowsItsAmplitudeAndPhase_data();
    void knownToneShowsItsAmplitudeAndPhase();
    void mnemonicsAreUniqueInBothLanguages();
    void shortcutsWorkWhereverTheFocusIs();
    void tabWalksTheWindowAndLeavesTheTable();
    void f1OpensTheGuide();
    void startsWithoutQtWarnings();

private:
    // Waits until the window has read what it was asked for; then what the
    // views and controls show must be the core's for this state. Empty when so.
    QString CheckState(std::int64_t start, int channel, int n, Order order);

    lab_test::TempDir dir_;
    QString fixture_;
    std::unique_ptr<MainWindow> window_;
};

void LabWindowTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QSettings(QStringLiteral("harmonics"), QStringLiteral("harmonics-lab")).clear();
    fixture_ = dir_.filePath(QStringLiteral("fixture.wav"));
    LAB_VERIFY_FINE(lab_test::WriteFixture(fixture_));
}

void LabWindowTest::init()
{
    window_ = std::make_unique<MainWindow>();
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    LAB_VERIFY_FINE(lab_test::Opened(*window_, fixture_));
}

void LabWindowTest::cleanup()
{
    window_.reset();
}

QString LabWindowTest::CheckState(std::int64_t start, int channel, int n, Order order)
{
    if (QString settled = lab_test::Settled(*window_); !settled.isEmpty())
        return settled;
    const auto expected = Expected(fixture_, start, channel);
    const document::Session& state = lab_test::State(*window_);
    const QString mismatches[] = {
        Mismatch("start", state.Start(), start),
        Mismatch("channel", state.Channel(), channel),
        Mismatch("N", state.N(), n),
        Mismatch("order", static_cast<int>(state.Order()), static_cast<int>(order)),
        state.Source() == expected->source ? QString() : QStringLiteral("the source is not the file's"),
        Mismatch("summary", lab_test::Summary(*window_)->text(), ExpectedSummary(*expected, n, order)),
        *lab_test::Signal(*window_)->Plot().source == expected->source ?
            QString() :
            QStringLiteral("the signal view's source differs"),
        *lab_test::Signal(*window_)->Plot().rebuilt == RebuiltOf(*expected, order, n) ?
            QString() :
            QStringLiteral("the signal view's rebuild differs"),
        Mismatch("spectrum N", lab_test::Spectrum(*window_)->Plot().n, n),
        lab_test::Spectrum(*window_)->Plot().tables->Harmonic == expected->Tables(order).Harmonic ?
            QString() :
            QStringLiteral("the spectrum's order differs"),
        Mismatch("error curve N", lab_test::ErrorCurve(*window_)->Plot().n, n),
        Mismatch("overview band", lab_test::Overview(*window_)->Plot().stretchStart, start),
        Mismatch("table row 1", lab_test::CoefficientData(*window_)->Row(1).harmonic,
                 expected->Tables(order).Harmonic[1]),
        Mismatch("N spin box", lab_test::Controls(*window_)->NSpinBox()->value(), n),
        Mismatch("N slider", lab_test::Controls(*window_)->NSlider()->value(), n),
        Mismatch("start spin box", std::int64_t{lab_test::Controls(*window_)->StartSpinBox()->value()}, start),
    };
    for (const QString& mismatch : mismatches)
        if (!mismatch.isEmpty())
            return mismatch;
    return {};
}

void LabWindowTest::nAndOrderPickFromTheSweep()
{
    lab::ControlPanel* controls = lab_test::Controls(*window_);
    struct Row {
        int n;
        int orderIndex;
        Order order;
    };
    for (const Row row : {Row{1, 0, Order::ByHarmonic}, Row{12, 1, Order::ByAmplitude}, Row{320, 1, Order::ByAmplitude},
                          Row{57, 0, Order::ByHarmonic}}) {
        controls->NSpinBox()->setValue(row.n);
        controls->OrderBox()->setCurrentIndex(row.orderIndex);
        LAB_VERIFY_FINE(CheckState(0, 1, row.n, row.order));
    }
    controls->NSlider()->setValue(200);
    LAB_VERIFY_FINE(CheckState(0, 1, 200, Order::ByHarmonic));
}

void LabWindowTest::channelAndStartReadTheStretch()
{
    lab::ControlPanel* controls = lab_test::Controls(*window_);
    QCOMPARE(controls->ChannelBox()->count(), 3);
    struct Row {
        const char* channelText;
        int channel;
        int start;
        std::int64_t expectedStart;
    };
    for (const Row row : {Row{"2", 2, 1000, 1000}, Row{"mix", audio::MixChannel, 1999, 1999},
                          Row{"1", 1, lab_test::FixtureFrames, lab_test::FixtureFrames - 640}}) {
        controls->ChannelBox()->setCurrentIndex(controls->ChannelBox()->findText(QLatin1String(row.channelText)));
        controls->StartSpinBox()->setValue(row.start);
        LAB_VERIFY_FINE(CheckState(row.expectedStart, row.channel, document::DefaultN, Order::ByHarmonic));
    }
}

void LabWindowTest::keysMoveTheStretchAndChangeN()
{
    lab::OverviewView* overview = lab_test::Overview(*window_);
    overview->setFocus();
    QTRY_VERIFY(overview->hasFocus());
    struct Row {
        Qt::Key key;
        std::int64_t expectedStart;
    };
    for (const Row row :
         {Row{Qt::Key_PageDown, 640}, Row{Qt::Key_Right, 641}, Row{Qt::Key_PageDown, 1281}, Row{Qt::Key_Left, 1280},
          Row{Qt::Key_PageUp, 640}, Row{Qt::Key_PageUp, 0}, Row{Qt::Key_Left, 0}}) {
        QTest::keyClick(overview, row.key);
        LAB_VERIFY_FINE(lab_test::Settled(*window_));
        QCOMPARE(lab_test::State(*window_).Start(), row.expectedStart);
    }
    LAB_VERIFY_FINE(CheckState(0, 1, document::DefaultN, Order::ByHarmonic));

    // + and - belong to N wherever the focus is but a text field (typingEntersNumbers).
    for (QWidget* focus : std::initializer_list<QWidget*>{overview, lab_test::Controls(*window_)->OrderBox(),
                                                          lab_test::Coefficients(*window_)}) {
        focus->setFocus();
        QTRY_VERIFY(focus->hasFocus());
        const int before = lab_test::State(*window_).N();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Plus);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Plus);
        QCOMPARE(lab_test::State(*window_).N(), before + 2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Minus);
        QCOMPARE(lab_test::State(*window_).N(), before + 1);
    }
    LAB_VERIFY_FINE(CheckState(0, 1, document::DefaultN + 3, Order::ByHarmonic));
}

// What is typed into a number field is the field's: digits (the harmonic keys
// are the views' and the table's), + and -; a table's edit takes its digits too.
void LabWindowTest::typingEntersNumbers()
{
    const document::Session& state = lab_test::State(*window_);
    const auto typeInto = [](QWidget* field, const QString& text) {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    };
    lab::ControlPanel* controls = lab_test::Controls(*window_);
    lab::SourcePanel* source = lab_test::Source(*window_);
    struct Row {
        const char* field;
        QAbstractSpinBox* box;
        QString typed;
        std::function<QString()> check;
    };
    const Row rows[] = {
        {"N", controls->NSpinBox(), QStringLiteral("20"), [&] { return Mismatch("N", state.N(), 20); }},
        {"Start frame", controls->StartSpinBox(), QStringLiteral("3001"),
         [&] {
             if (QString settled = lab_test::Settled(*window_); !settled.isEmpty())
                 return settled;
             return Mismatch("start", state.Start(), std::int64_t{lab_test::BurstStart});
         }},
        {"Cycles", source->CyclesSpinBox(), QStringLiteral("2.5"),
         [&] { return Mismatch("cycles", state.Wave().cycles, 2.5); }},
        {"Amplitude", source->AmplitudeSpinBox(), QStringLiteral("12345"),
         [&] { return Mismatch("amplitude", state.Wave().amplitude, 12345); }},
    };
    for (const Row& row : rows) {
        if (std::string_view(row.field) == "Cycles")
            source->SourceBox()->setCurrentIndex(
                source->SourceBox()->findData(static_cast<int>(document::SourceKind::Wave)));
        QVERIFY2(row.box->isEnabled(), row.field);
        typeInto(row.box, row.typed);
        QVERIFY2(row.box->hasFocus(), row.field);
        const QString mismatch = row.check();
        QVERIFY2(mismatch.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(row.field, mismatch)));
        QVERIFY2(!state.Shaping().switches.Any(), row.field);
    }

    // + and - typed into N are text that N's box refuses: N stays.
    QSpinBox* nSpin = controls->NSpinBox();
    nSpin->setFocus();
    QTRY_VERIFY(nSpin->hasFocus());
    for (const Qt::Key key : {Qt::Key_Plus, Qt::Key_Minus}) {
        QTest::keyClick(nSpin, key);
        QCOMPARE(state.N(), 20);
        QCOMPARE(nSpin->value(), 20);
    }

    // An amplitude typed into the table: the edit's, not the harmonic keys'.
    lab::CoefficientTable* table = lab_test::Coefficients(*window_);
    const int harmonic = table->model()->index(1, lab::CoefficientModel::HarmonicColumn).data().toInt();
    table->setFocus();
    table->setCurrentIndex(table->model()->index(1, lab::CoefficientModel::AmplitudeColumn));
    QTest::keyClick(table, Qt::Key_F2);
    QTRY_VERIFY(QApplication::focusWidget() != table && table->isAncestorOf(QApplication::focusWidget()));
    typeInto(QApplication::focusWidget(), QStringLiteral("1234"));
    // The delegate commits a moment after Return.
    QTRY_VERIFY(state.Shaping().edits[static_cast<std::size_t>(harmonic)].has_value());
    QCOMPARE(state.Shaping().edits[static_cast<std::size_t>(harmonic)]->amplitude, 1234.0);
    QVERIFY(!state.Shaping().switches.Any());

    // The table itself, and a view, take the digits as harmonic keys.
    QTRY_VERIFY(table->hasFocus());
    QTest::keyClick(table, Qt::Key_3);
    QVERIFY(state.Shaping().switches.muted[3]);
    lab_test::Signal(*window_)->setFocus();
    QTRY_VERIFY(lab_test::Signal(*window_)->hasFocus());
    QTest::keyClick(lab_test::Signal(*window_), Qt::Key_3);
    QVERIFY(!state.Shaping().switches.Any());
}

void LabWindowTest::mouseOnOverviewAndErrorCurve()
{
    lab::ErrorCurveView* errors = lab_test::ErrorCurve(*window_);
    // On a small screen the secondary views are tabs: the error curve's comes to the front.
    for (QDockWidget* dock : window_->findChildren<QDockWidget*>())
        if (dock->widget() == errors)
            dock->raise();
    QTRY_VERIFY(errors->isVisible());
    for (const int n : {37, 1, 320}) {
        const QPoint at(errors->Mapping().X(n), errors->Mapping().Area().center().y());
        QTest::mouseClick(errors, Qt::LeftButton, {}, at);
        QCOMPARE(lab_test::State(*window_).N(), n);
    }

    lab::OverviewView* overview = lab_test::Overview(*window_);
    const drawing::OverviewMapping mapping = overview->Mapping();
    const int y = mapping.Area().center().y();
    const std::int64_t framesPerPixel = lab_test::FixtureFrames / mapping.Area().width() + 1;
    QTest::mouseClick(overview, Qt::LeftButton, {}, QPoint(qRound(mapping.X(2000 + 320)), y));
    LAB_VERIFY_FINE(lab_test::Settled(*window_));
    QVERIFY2(std::abs(lab_test::State(*window_).Start() - 2000) <= framesPerPixel,
             qPrintable(QString::number(lab_test::State(*window_).Start())));
    // A drag carries the stretch along.
    QTest::mousePress(overview, Qt::LeftButton, {}, QPoint(qRound(mapping.X(1000)), y));
    QMouseEvent move(QEvent::MouseMove, QPointF(qRound(mapping.X(4000 + 320)), y), overview->mapToGlobal(QPointF(0, 0)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(overview, &move);
    QTest::mouseRelease(overview, Qt::LeftButton, {}, QPoint(qRound(mapping.X(4000 + 320)), y));
    LAB_VERIFY_FINE(lab_test::Settled(*window_));
    QVERIFY2(std::abs(lab_test::State(*window_).Start() - 4000) <= framesPerPixel,
             qPrintable(QString::number(lab_test::State(*window_).Start())));
    LAB_VERIFY_FINE(CheckState(lab_test::State(*window_).Start(), 1, 320, Order::ByHarmonic));
}

// A view behind another tab waits to be painted until it shows; brought
// forward, it shows the latest state, as a view painted afresh from it does.
void LabWindowTest::viewOutOfSightShowsTheLatestWhenBroughtForward()
{
    auto* spectrumDock = window_->findChild<QDockWidget*>(QStringLiteral("spectrum"));
    auto* errorDock = window_->findChild<QDockWidget*>(QStringLiteral("errorCurve"));
    QVERIFY(spectrumDock != nullptr && errorDock != nullptr);
    if (!window_->tabifiedDockWidgets(spectrumDock).contains(errorDock))
        window_->tabifyDockWidget(spectrumDock, errorDock);
    lab::ErrorCurveView* errors = lab_test::ErrorCurve(*window_);
    // Seen once first, so that coming forward again is no resize: only a paint can bring it up to date.
    errorDock->raise();
    QTRY_VERIFY(!errors->visibleRegion().isEmpty());
    const QSize size = errors->size();
    spectrumDock->raise();
    QTRY_VERIFY(errors->visibleRegion().isEmpty());

    lab_test::Controller(*window_)->SetOrder(Order::ByAmplitude);
    lab_test::Controller(*window_)->SetN(5);
    // What a screen reader hears stays current out of sight.
    QVERIFY2(errors->accessibleDescription().contains(QStringLiteral("In use: N = 5:")),
             qPrintable(errors->accessibleDescription()));

    errorDock->raise();
    QTRY_VERIFY(!errors->visibleRegion().isEmpty());
    QCOMPARE(errors->size(), size);
    lab::ErrorCurveView fresh;
    fresh.resize(errors->size());
    fresh.SetSweep(lab_test::State(*window_).SharedSweep(), 5, Order::ByAmplitude);
    const QImage shown = errors->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY(shown == fresh.Image().convertToFormat(QImage::Format_RGB32));
}

// The spectrogram's columns cost a stretch's analysis each: behind another tab
// it asks for none, and brought forward it asks for the range shown meanwhile.
void LabWindowTest::spectrogramOutOfSightAsksWhenBroughtForward()
{
    auto* spectrumDock = window_->findChild<QDockWidget*>(QStringLiteral("spectrum"));
    auto* spectrogramDock = window_->findChild<QDockWidget*>(QStringLiteral("spectrogram"));
    QVERIFY(spectrumDock != nullptr && spectrogramDock != nullptr);
    if (!window_->tabifiedDockWidgets(spectrumDock).contains(spectrogramDock))
        window_->tabifyDockWidget(spectrumDock, spectrogramDock);
    lab::SpectrogramView* spectrogram = lab_test::Spectrogram(*window_);
    spectrumDock->raise();
    QTRY_VERIFY(spectrogram->visibleRegion().isEmpty());

    QSignalSpy asked(spectrogram, &lab::SpectrogramView::columnsWanted);
    constexpr int zoomSteps = 2;
    lab_test::Overview(*window_)->ZoomAround(0, zoomSteps);
    QCoreApplication::processEvents();
    QCOMPARE(asked.count(), 0);

    spectrogramDock->raise();
    QTRY_VERIFY(!asked.isEmpty());
    const QList<QVariant> last = asked.takeLast();
    QVERIFY2(last.at(1).toLongLong() < lab_test::State(*window_).Info().frames, "the zoomed range, not the whole file");
}

void LabWindowTest::loudestStretchFindsTheBurst()
{
    QSignalSpy changed(window_.get(), &MainWindow::stateChanged);
    lab_test::Services(*window_)->FindLoudestStretch();
    QTRY_COMPARE_WITH_TIMEOUT(lab_test::State(*window_).Start(), std::int64_t{lab_test::BurstStart}, WaitMs);
    QVERIFY(!changed.isEmpty());
    LAB_VERIFY_FINE(CheckState(lab_test::BurstStart, 1, document::DefaultN, Order::ByHarmonic));
}

// The search runs in the background; a change of channel before it reports
// makes its answer stale, and the stretch stays where it is. The test waits
// for the scanner to have handed the search's result on (or dropped it), not
// for the worker to end, which comes before.
void LabWindowTest::loudestStretchOfAnotherChannelIsDropped()
{
    QSignalSpy settled(lab_test::Scanner(*window_), &lab::FileScanner::settled);
    lab_test::Services(*window_)->FindLoudestStretch();
    lab_test::Controls(*window_)->ChannelBox()->setCurrentIndex(1);
    const auto loudestSettled = [&settled] {
        for (const QList<QVariant>& arguments : settled)
            if (arguments.at(0).value<lab::FileScanner::Kind>() == lab::FileScanner::Kind::Loudest)
                return true;
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(loudestSettled(), WaitMs);
    LAB_VERIFY_FINE(CheckState(0, 2, document::DefaultN, Order::ByHarmonic));
}

void LabWindowTest::badFilesLeaveTheEarlierOne()
{
    const QString title = window_->windowTitle();
    QVERIFY(title.contains(QLatin1String("fixture.wav")));
    lab_test::Controls(*window_)->NSpinBox()->setValue(30);
    const QString summary = lab_test::Summary(*window_)->text();

    const QString text = dir_.filePath(QStringLiteral("notes.wav"));
    QFile notes(text);
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("these are notes, not a sound\n");
    notes.close();
    const QString tiny = dir_.filePath(QStringLiteral("tiny.wav"));
    LAB_VERIFY_FINE(lab_test::WriteWave(tiny, std::vector<std::int16_t>(100, 7), 1, 8000));
    const QString missing = dir_.filePath(QStringLiteral("missing.wav"));

    for (const QString& bad : {text, tiny, missing}) {
        QVERIFY(!lab_test::Opened(*window_, bad).isEmpty());
        QMessageBox* box = OpenMessageBox(window_.get());
        QVERIFY2(box != nullptr, qPrintable(bad));
        const QString name = QFileInfo(bad).fileName();
        QVERIFY2(box->text().contains(name), qPrintable(box->text()));
        QVERIFY2(box->informativeText().contains(name) && box->informativeText().size() > name.size() + 10,
                 qPrintable(box->informativeText()));
        box->close();
        QTRY_VERIFY(OpenMessageBox(window_.get()) == nullptr);
        QCOMPARE(window_->windowTitle(), title);
        QCOMPARE(lab_test::Summary(*window_)->text(), summary);
        QCOMPARE(QString::fromStdString(lab_test::State(*window_).Path().string()), fixture_);
    }
    LAB_VERIFY_FINE(CheckState(0, 1, 30, Order::ByHarmonic));
}

void LabWindowTest::exportsAreTheCommandLineTools()
{
    lab_test::Controls(*window_)->OrderBox()->setCurrentIndex(1);
    lab_test::Controls(*window_)->NSpinBox()->setValue(25);
    lab_test::Controls(*window_)->StartSpinBox()->setValue(700);
    LAB_VERIFY_FINE(CheckState(700, 1, 25, Order::ByAmplitude));
    const auto expected = Expected(fixture_, 700, 1);

    const QString csvPath = dir_.filePath(QStringLiteral("table.csv"));
    QVERIFY(lab_test::Exporter(*window_)->Table(csvPath));
    QFile csv(csvPath);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    QCOMPARE(csv.readAll().toStdString(), report::TablesCsv(expected->byAmplitude, lab_test::FixtureRate));

    for (const char* suffix : {"png", "svg", "pdf"}) {
        const QString picture = dir_.filePath(QStringLiteral("figure.%1").arg(QLatin1String(suffix)));
        QVERIFY(lab_test::Exporter(*window_)->Picture(picture));
        QFile file(picture);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        if (QLatin1String(suffix) == QLatin1String("png"))
            QCOMPARE(QImage::fromData(bytes).size(), drawing::FigureSize);
        else if (QLatin1String(suffix) == QLatin1String("svg"))
            QVERIFY(bytes.contains("<svg"));
        else
            QVERIFY(bytes.startsWith("%PDF-") && bytes.trimmed().endsWith("%%EOF"));
    }

    const QString soundPath = dir_.filePath(QStringLiteral("rebuild.wav"));
    QVERIFY(lab_test::Exporter(*window_)->Sound(soundPath));
    audio::SoundFile sound(soundPath.toStdString());
    QCOMPARE(sound.Info().rate, lab_test::FixtureRate);
    QCOMPARE(sound.Info().channels, 1);
    QCOMPARE(sound.Info().frames, std::int64_t{2 * lab_test::FixtureRate});
    const analysis::SampleBlock rebuilt = RebuiltOf(*expected, Order::ByAmplitude, 25);
    QVERIFY(sound.ReadBlock(0, 1) == rebuilt);
    QVERIFY(sound.ReadBlock(640 * 7, 1) == rebuilt);

    // A folder that does not exist: an error box, no file.
    const QString nowhere = dir_.filePath(QStringLiteral("no/such/folder/table.csv"));
    QVERIFY(!lab_test::Exporter(*window_)->Table(nowhere));
    QVERIFY(OpenMessageBox(window_.get()) != nullptr);
    QVERIFY(!QFile::exists(nowhere));
}

void LabWindowTest::exportsAreWholeOrNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("table") << QStringLiteral("table") << QStringLiteral("csv");
    for (const char* suffix : {"png", "svg", "pdf"})
        QTest::newRow(suffix) << QStringLiteral("picture") << QString::fromLatin1(suffix);
    for (const char* suffix : {"wav", "flac"})
        QTest::newRow(suffix) << QStringLiteral("sound") << QString::fromLatin1(suffix);
}

// Each export writes through a symbolic link to the file it names and keeps
// that file's permissions; one cut short by the file size limit (as by a full
// disk) says so, naming the file and the cause, and leaves the older file.
void LabWindowTest::exportsAreWholeOrNothing()
{
    QFETCH(QString, kind);
    QFETCH(QString, suffix);
    const auto exportTo = [&](const QString& path) {
        if (kind == QLatin1String("table"))
            return lab_test::Exporter(*window_)->Table(path);
        if (kind == QLatin1String("picture"))
            return lab_test::Exporter(*window_)->Picture(path);
        return lab_test::Exporter(*window_)->Sound(path);
    };
    const lab_test::TempDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("elsewhere")));
    const QString real = dir.filePath(QStringLiteral("elsewhere/real.%1").arg(suffix));
    const QString link = dir.filePath(QStringLiteral("link.%1").arg(suffix));
    {
        QFile old(real);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    QVERIFY(QFile::setPermissions(real, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QVERIFY(QFile::link(QStringLiteral("elsewhere/real.%1").arg(suffix), link));
    QVERIFY(exportTo(link));
    QVERIFY(QFileInfo(link).isSymLink());
    QVERIFY(QFileInfo(real).size() > 1024);
    QCOMPARE(QFile::permissions(real) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QCOMPARE(QDir(dir.filePath(QStringLiteral("elsewhere"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("real.%1").arg(suffix)});

    // The export above set up the writer, which ignores SIGXFSZ: past the
    // limit, a write fails instead of ending the test.
    const QString target = dir.filePath(QStringLiteral("old.%1").arg(suffix));
    {
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the export from before");
    }
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    constexpr rlim_t Limit = 1024;
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limit = saved;
    limit.rlim_cur = Limit;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const bool written = exportTo(target);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    QVERIFY(!written);
    QMessageBox* box = OpenMessageBox(window_.get());
    QVERIFY(box != nullptr);
    QVERIFY2(box->text().contains(QStringLiteral("old.%1").arg(suffix)), qPrintable(box->text()));
    QCOMPARE(box->informativeText(), QStringLiteral("cannot write %1: file too large").arg(target));
    box->close();
    QTRY_VERIFY(OpenMessageBox(window_.get()) == nullptr);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
    QFile old(target);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("the export from before"));
}

void LabWindowTest::overviewEnvelopeArrives()
{
    lab::OverviewView* overview = lab_test::Overview(*window_);
    QTRY_VERIFY_WITH_TIMEOUT(overview->Plot().columns && !overview->Plot().columns->empty(), WaitMs);
    const drawing::OverviewMapping mapping = overview->Mapping();
    const std::vector<analysis::EnvelopeColumn>& columns = *overview->Plot().columns;
    QCOMPARE(static_cast<int>(columns.size()), mapping.Area().width());
    // The columns are those of the file's own envelope: compare with the import's, merged per pixel.
    audio::SoundFile file(fixture_.toStdString());
    const auto envelope = audio::ComputeEnvelope(file, 1, lab_test::FixtureFrames);
    QVERIFY(envelope.has_value());
    const std::int64_t width = mapping.Area().width();
    for (std::int64_t p = 0; p < width; ++p) {
        const std::int64_t from = p * lab_test::FixtureFrames / width;
        const std::int64_t to = std::max(from + 1, (p + 1) * lab_test::FixtureFrames / width);
        analysis::EnvelopeColumn want = envelope->columns[static_cast<std::size_t>(from)];
        for (std::int64_t f = from + 1; f < to; ++f) {
            want.min = std::min(want.min, envelope->columns[static_cast<std::size_t>(f)].min);
            want.max = std::max(want.max, envelope->columns[static_cast<std::size_t>(f)].max);
        }
        const analysis::EnvelopeColumn got = columns[static_cast<std::size_t>(p)];
        QVERIFY2(got.min == want.min && got.max == want.max, qPrintable(QStringLiteral("column %1").arg(p)));
    }

    // Zoomed in all the way, a stretch is several pixels wide; the view follows the stretch.
    overview->ZoomAt(mapping.X(lab_test::BurstStart), 20);
    QVERIFY(overview->VisibleFrames() < lab_test::FixtureFrames);
    QVERIFY(overview->Mapping().Band(0).width() >= 4);
    lab_test::Controller(*window_)->SetStart(lab_test::FixtureFrames);
    LAB_VERIFY_FINE(lab_test::Settled(*window_));
    const std::int64_t start = lab_test::State(*window_).Start();
    QVERIFY(start >= overview->FirstVisible() && start + 640 <= overview->FirstVisible() + overview->VisibleFrames());

    // Another channel brings its own envelope.
    QSignalSpy ready(window_.get(), &MainWindow::overviewReady);
    lab_test::Controls(*window_)->ChannelBox()->setCurrentIndex(1);
    QVERIFY(ready.wait(WaitMs));
}

void LabWindowTest::dropOpensTheFile()
{
    const QString other = dir_.filePath(QStringLiteral("dropped.wav"));
    QVERIFY(QFile::copy(fixture_, other) || QFile::exists(other));
    const QPoint at = window_->rect().center();
    // What is not a local file (no address, a web page first) is refused as the drag enters.
    for (const QList<QUrl>& urls :
         {QList<QUrl>{}, QList<QUrl>{QUrl(QStringLiteral("https://example.org/a.wav")), QUrl::fromLocalFile(other)}}) {
        QMimeData refused;
        refused.setUrls(urls);
        QDragEnterEvent enter(at, Qt::CopyAction, &refused, Qt::LeftButton, Qt::NoModifier);
        enter.setAccepted(false);
        QApplication::sendEvent(window_.get(), &enter);
        QVERIFY2(!enter.isAccepted(), qPrintable(QStringLiteral("%1 addresses").arg(urls.size())));
    }
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(other)});
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window_.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window_.get(), &drop);
    LAB_VERIFY_FINE(lab_test::Settled(*window_));
    QVERIFY(window_->windowTitle().contains(QLatin1String("dropped.wav")));
    QCOMPARE(lab_test::RecentFiles(*window_).first(), QFileInfo(other).absoluteFilePath());
}

void LabWindowTest::settingsKeepRecentFiles()
{
    const QString other = dir_.filePath(QStringLiteral("second & third.wav"));
    QVERIFY(QFile::copy(fixture_, other) || QFile::exists(other));
    LAB_VERIFY_FINE(lab_test::Opened(*window_, other));
    window_->resize(window_->minimumSizeHint() + QSize(123, 45));
    const QSize size = window_->size();
    window_->close();
    window_ = std::make_unique<MainWindow>();
    const QStringList recent = lab_test::RecentFiles(*window_);
    QVERIFY(recent.size() >= 2);
    QCOMPARE(recent[0], QFileInfo(other).absoluteFilePath());
    QCOMPARE(recent[1], QFileInfo(fixture_).absoluteFilePath());
    QCOMPARE(window_->size(), size);
    // The menu shows the name's '&' as it is; the mnemonic is the number's.
    const QList<QAction*> entries = lab_test::Actions(*window_)->RecentMenu()->actions();
    QVERIFY(!entries.isEmpty());
    QCOMPARE(entries.front()->text(), QStringLiteral("&1 second && third.wav"));
}

void LabWindowTest::accessibleNamesAndRussian()
{
    const auto nameOf = [](QObject* object) {
        return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Name);
    };
    QCOMPARE(nameOf(lab_test::Controls(*window_)->NSpinBox()), QStringLiteral("N"));
    QCOMPARE(nameOf(lab_test::Controls(*window_)->StartSpinBox()), QStringLiteral("Start frame"));
    QCOMPARE(nameOf(lab_test::Overview(*window_)), QStringLiteral("Overview"));
    QCOMPARE(nameOf(lab_test::Signal(*window_)), QStringLiteral("Signal"));
    QCOMPARE(nameOf(lab_test::Spectrum(*window_)), QStringLiteral("Spectrum"));
    QCOMPARE(nameOf(lab_test::ErrorCurve(*window_)), QStringLiteral("Error curve"));
    QCOMPARE(nameOf(lab_test::Coefficients(*window_)), QStringLiteral("Coefficients"));
    QCOMPARE(nameOf(lab_test::Summary(*window_)), lab_test::Summary(*window_)->text());
    QStringList orders;
    for (int i = 0; i < lab_test::Controls(*window_)->OrderBox()->count(); ++i)
        orders << lab_test::Controls(*window_)->OrderBox()->itemText(i);
    QCOMPARE(orders, QStringList({QStringLiteral("by harmonic"), QStringLiteral("by amplitude")}));

    QTranslator russian;
    QVERIFY(russian.load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("harmonics-lab"),
                         QStringLiteral("_"), QStringLiteral(":/i18n")));
    QApplication::installTranslator(&russian);
    MainWindow translated;
    LAB_VERIFY_FINE(lab_test::Opened(translated, fixture_));
    QApplication::removeTranslator(&russian);
    QVERIFY2(lab_test::Summary(translated)->text().startsWith(QStringLiteral("N = 12 из 320, по гармоникам")),
             qPrintable(lab_test::Summary(translated)->text()));
    QCOMPARE(lab_test::Controls(translated)->OrderBox()->itemText(1), QStringLiteral("по амплитуде"));
}

// Whatever a control says of itself, a screen reader must have a name to read
// for every widget Tab or a click can focus.
void LabWindowTest::everyFocusableWidgetHasAName()
{
    int checked = 0;
    QStringList unnamed;
    for (QWidget* widget : window_->findChildren<QWidget*>()) {
        // A widget that hands its focus on is read as the one it hands it to.
        if (widget->focusPolicy() == Qt::NoFocus || !widget->isVisibleTo(window_.get()) || widget->focusProxy())
            continue;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        const QString name = accessible ? accessible->text(QAccessible::Name).trimmed() : QString();
        if (name.isEmpty())
            unnamed << QStringLiteral("%1 \"%2\" in %3")
                           .arg(QLatin1String(widget->metaObject()->className()), widget->objectName(),
                                QLatin1String(widget->parentWidget() ?
                                                  widget->parentWidget()->metaObject()->className() :
                                                  "nothing"));
        ++checked;
    }
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral("; "))));
    constexpr int fewestFocusable = 8;  // the controls, the overview and the table at least
    QVERIFY2(checked >= fewestFocusable, qPrintable(QString::number(checked)));
}

// Every control and view that takes the focus, in every dock (those behind a
// tab too), and every header of the table.
void LabWindowTest::everyControlAndHeaderExplainsItself()
{
    int checked = 0;
    QStringList unexplained;
    for (QWidget* widget : window_->findChildren<QWidget*>()) {
        // Scroll bars, tab bars (with their buttons) and headers belong to the
        // widget they serve; a widget that hands its focus on is explained by
        // the one it hands it to.
        if (widget->focusPolicy() == Qt::NoFocus || widget->focusProxy() || qobject_cast<QScrollBar*>(widget) ||
            qobject_cast<QTabBar*>(widget) || qobject_cast<QTabBar*>(widget->parentWidget()) ||
            qobject_cast<QHeaderView*>(widget) || widget->window() != window_.get())
            continue;
        if (const QString missing = MissingExplanations(*widget); !missing.isEmpty()) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
            unexplained << QStringLiteral("%1 \"%2\" in %3 lacks %4")
                               .arg(QLatin1String(widget->metaObject()->className()),
                                    accessible ? accessible->text(QAccessible::Name) : QString(),
                                    QLatin1String(widget->parentWidget()->metaObject()->className()), missing);
        }
        ++checked;
    }
    QVERIFY2(unexplained.isEmpty(), qPrintable(unexplained.join(QStringLiteral("; "))));
    constexpr int fewestControls = 12;  // the controls, the source panel, the views and the table at least
    QVERIFY2(checked >= fewestControls, qPrintable(QString::number(checked)));

    const QAbstractItemModel* model = lab_test::Coefficients(*window_)->model();
    QVERIFY(model->columnCount() > 0);
    for (int column = 0; column < model->columnCount(); ++column)
        QVERIFY2(!model->headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString().trimmed().isEmpty(),
                 qPrintable(model->headerData(column, Qt::Horizontal).toString()));
}

// A file that goes bad while open: every move of a drag over it fails to read,
// and the window shows one box saying so, not one per move.
void LabWindowTest::oneMessageBoxAtATime()
{
    const QString going = dir_.filePath(QStringLiteral("going-bad.wav"));
    QFile::remove(going);
    QVERIFY(QFile::copy(fixture_, going));
    LAB_VERIFY_FINE(lab_test::Opened(*window_, going));
    constexpr qint64 headerOnly = 44;
    QVERIFY(QFile::resize(going, headerOnly));

    lab::OverviewView* overview = lab_test::Overview(*window_);
    const drawing::OverviewMapping mapping = overview->Mapping();
    const int y = mapping.Area().center().y();
    QTest::mousePress(overview, Qt::LeftButton, {}, QPoint(qRound(mapping.X(1000)), y));
    for (const int frame : {1500, 2500, 3500, 4500, 3000}) {
        QMouseEvent move(QEvent::MouseMove, QPointF(qRound(mapping.X(frame)), y), overview->mapToGlobal(QPointF(0, 0)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(overview, &move);
        // Each move answered before the next: a slow drag, the case that once stacked boxes.
        LAB_VERIFY_FINE(lab_test::Settled(*window_));
    }
    QTest::mouseRelease(overview, Qt::LeftButton, {}, QPoint(qRound(mapping.X(3000)), y));
    LAB_VERIFY_FINE(lab_test::Settled(*window_));
    QCOMPARE(OpenMessageBoxes(window_.get()), 1);
    QVERIFY2(lab_test::ErrorBox(*window_)->informativeText().contains(QLatin1String("going-bad.wav")),
             qPrintable(lab_test::ErrorBox(*window_)->informativeText()));
    // The stretch shown is still the one read before the file went bad.
    QCOMPARE(lab_test::State(*window_).Start(), std::int64_t{0});
    lab_test::ErrorBox(*window_)->close();
    QTRY_COMPARE(OpenMessageBoxes(window_.get()), 0);
}

// A scan that fails, by a file gone bad or by anything else it throws, is
// reported, never lost: the window shows it in the status bar.
void LabWindowTest::failedScanReachesTheStatusBar()
{
    const QString going = dir_.filePath(QStringLiteral("scanned.wav"));
    QFile::remove(going);
    QVERIFY(QFile::copy(fixture_, going));
    LAB_VERIFY_FINE(lab_test::Opened(*window_, going));
    QFile file(going);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("no longer a sound\n");
    file.close();
    QSignalSpy failed(lab_test::Scanner(*window_), &lab::FileScanner::failed);
    lab_test::Services(*window_)->FindLoudestStretch();
    QVERIFY(failed.wait(WaitMs));
    const QString shown = window_->statusBar()->currentMessage();
    QVERIFY2(shown.contains(QLatin1String("scanned.wav")), qPrintable(shown));

    // Not a SoundError: an envelope of no columns is a logic error of the caller, reported the same way.
    lab::FileScanner scanner;
    QSignalSpy scannerFailed(&scanner, &lab::FileScanner::failed);
    QSignalSpy ready(&scanner, &lab::FileScanner::envelopeReady);
    scanner.StartEnvelope(fixture_.toStdString(), 1, 0);
    QVERIFY(scannerFailed.wait(WaitMs));
    QVERIFY(ready.isEmpty());
}

void LabWindowTest::knownToneShowsItsAmplitudeAndPhase_data()
{
    QTest::addColumn<int>("harmonic");
    QTest::addColumn<double>("amplitude");
    QTest::addColumn<double>("phaseDeg");
    QTest::newRow("harmonic 5, 8000, 30 degrees") << 5 << 8000.0 << 30.0;
    QTest::newRow("harmonic 64, 1000, -120 degrees") << 64 << 1000.0 << -120.0;
    QTest::newRow("harmonic 319, 20000, 0 degrees") << 319 << 20000.0 << 0.0;
}

// A pure tone of known amplitude and phase (a_h cos(2 pi h t / 640 - phase)
// at t = 1..640): the table's first row by amplitude, the rebuild from N = 1
// and its error are known without the core's help.
void LabWindowTest::knownToneShowsItsAmplitudeAndPhase()
{
    QFETCH(int, harmonic);
    QFETCH(double, amplitude);
    QFETCH(double, phaseDeg);
    constexpr int rate = 6400;
    std::vector<std::int16_t> tone(analysis::SampleCount);
    for (int t = 1; t <= analysis::SampleCount; ++t)
        tone[static_cast<std::size_t>(t - 1)] = static_cast<std::int16_t>(
            std::lround(amplitude * std::cos(2.0 * std::numbers::pi * harmonic * t / analysis::SampleCount -
                                             phaseDeg * std::numbers::pi / 180.0)));
    const QString path = dir_.filePath(QStringLiteral("tone-%1.wav").arg(harmonic));
    LAB_VERIFY_FINE(lab_test::WriteWave(path, tone, 1, rate));
    LAB_VERIFY_FINE(lab_test::Opened(*window_, path));
    lab_test::Controller(*window_)->SetOrder(Order::ByAmplitude);
    lab_test::Controller(*window_)->SetN(1);

    const analysis::Term& row = lab_test::CoefficientData(*window_)->Row(1);
    QCOMPARE(static_cast<int>(row.harmonic), harmonic);
    QCOMPARE(row.frequencyHz, harmonic * 10.0);  // 6400 Hz / 640
    // The samples are rounded to integers, each by at most 0.5: the cosine and
    // sine coefficients, (2 / 640) sums of them, move by at most 1, and so does
    // the amplitude; the phase by at most about that over the amplitude.
    constexpr double roundingAmplitude = 1.0;
    QVERIFY2(std::abs(row.amplitude - amplitude) < roundingAmplitude, qPrintable(QString::number(row.amplitude)));
    const double phaseTolerance = roundingAmplitude / amplitude * 180.0 / std::numbers::pi;
    QVERIFY2(std::abs(row.phaseDeg - phaseDeg) < phaseTolerance, qPrintable(QString::number(row.phaseDeg)));
    // One sinusoid rebuilds the tone to within the rounding of its samples.
    const analysis::SampleBlock rebuilt = lab_test::State(*window_).Rebuild();
    for (int t = 1; t <= analysis::SampleCount; ++t)
        QVERIFY2(std::abs(rebuilt[t] - tone[static_cast<std::size_t>(t - 1)]) <= 1, qPrintable(QString::number(t)));
}

void LabWindowTest::mnemonicsAreUniqueInBothLanguages()
{
    QCOMPARE(MnemonicClash(*window_), QString());
    QTranslator russian;
    QVERIFY(russian.load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("harmonics-lab"),
                         QStringLiteral("_"), QStringLiteral(":/i18n")));
    QApplication::installTranslator(&russian);
    MainWindow translated;
    QApplication::removeTranslator(&russian);
    QVERIFY(translated.menuBar()->actions().first()->text().contains(QStringLiteral("Файл")));
    QCOMPARE(MnemonicClash(translated), QString());
}

// Keys that a spin box's line edit claims for itself (Ctrl+E: end of line,
// Ctrl+D: delete) still reach the window's actions.
void LabWindowTest::shortcutsWorkWhereverTheFocusIs()
{
    QSpinBox* spin = lab_test::Controls(*window_)->NSpinBox();
    spin->setFocus();
    QTRY_VERIFY(spin->hasFocus());
    QAction* decibel = nullptr;
    for (QAction* action : window_->findChildren<QAction*>())
        if (action->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_D))
            decibel = action;
    QVERIFY(decibel != nullptr);
    const bool before = decibel->isChecked();
    QTest::keyClick(spin, Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(decibel->isChecked(), !before);

    QSignalSpy exported(lab_test::Actions(*window_)->Action(lab::WindowActions::Id::ExportPicture),
                        &QAction::triggered);
    // The save dialog it opens is closed at once.
    QTimer::singleShot(0, [] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            dialog->close();
    });
    QTest::keyClick(spin, Qt::Key_E, Qt::ControlModifier);
    QTRY_COMPARE(exported.count(), 1);
}

void LabWindowTest::tabWalksTheWindowAndLeavesTheTable()
{
    lab::ControlPanel* controls = lab_test::Controls(*window_);
    const QList<QWidget*> expected{
        controls->NSlider(),          controls->NSpinBox(),       controls->OrderBox(),
        controls->ChannelBox(),       controls->StartSpinBox(),   controls->LoudestButton(),
        lab_test::Overview(*window_), lab_test::Signal(*window_), lab_test::Coefficients(*window_)};
    controls->NSlider()->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(controls->NSlider()->hasFocus());
    QList<QWidget*> visited{QApplication::focusWidget()};
    for (int step = 0; step < 40 && (visited.size() < 2 || visited.last() != visited.first()); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget();
    }
    // Every control, view and the table once, in reading order; the table is left for the next stop.
    qsizetype from = 0;
    for (QWidget* widget : expected) {
        const qsizetype at = visited.indexOf(widget, from);
        QVERIFY2(at >= 0, qPrintable(widget->accessibleName() + QStringLiteral(" not reached in order")));
        from = at + 1;
    }
    QCOMPARE(visited.count(lab_test::Coefficients(*window_)), 1);
    QVERIFY(visited.last() == visited.first());
    lab_test::Coefficients(*window_)->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(lab_test::Coefficients(*window_)->hasFocus());
    QTest::keyClick(lab_test::Coefficients(*window_), Qt::Key_Backtab);
    QVERIFY(QApplication::focusWidget() != lab_test::Coefficients(*window_));
}

void LabWindowTest::f1OpensTheGuide()
{
    QCOMPARE(lab_test::Actions(*window_)->Action(lab::WindowActions::Id::Guide)->shortcut(),
             QKeySequence(QKeySequence::HelpContents));
    lab_test::Overview(*window_)->setFocus();
    QTRY_VERIFY(lab_test::Overview(*window_)->hasFocus());
    QTest::keyClick(lab_test::Overview(*window_), Qt::Key_F1);
    QTRY_VERIFY(lab_test::Guide(*window_) != nullptr && lab_test::Guide(*window_)->isVisible());
    QVERIFY(lab_test::Guide(*window_)->Browser()->toPlainText().contains(QLatin1String("periodic 640-sample series")));
}

// A start says nothing on stderr: the layout's stand-in docks took the
// (-1, -1) size hint of a widget without a layout as a negative minimum size.
void LabWindowTest::startsWithoutQtWarnings()
{
    window_.reset();
    QTest::failOnWarning(QRegularExpression(QStringLiteral("Negative sizes")));
    window_ = std::make_unique<MainWindow>();
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    LAB_VERIFY_FINE(lab_test::Opened(*window_, fixture_));
}

QTEST_MAIN(LabWindowTest)
#include "tst_lab_window.moc"
