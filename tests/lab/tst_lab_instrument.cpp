// The spectrum played as an instrument and the pictures and copies a class
// takes away, in the window offscreen with real mouse and key events: bars
// clicked and keyed to mute and solo them, the harmonic axes of the spectrum
// and the spectrogram zoomed by wheel, drag and buttons, the spectrogram's
// colour range, Export Picture of the view in front, and the table copied
// for a spreadsheet of the locale.

#include <cstdint>
#include <memory>

#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolButton>
#include <QtTest>

#include "analysis/constants.h"
#include "analysis/wave.h"
#include "document/harmonic_span.h"
#include "drawing/colour_map.h"
#include "drawing/figure.h"
#include "drawing/spectrogram_plot.h"
#include "drawing/style.h"
#include "lab/coefficient_model.h"
#include "lab/coefficient_table.h"
#include "lab/exports.h"
#include "lab/harmonic_zoom_bar.h"
#include "lab/main_window.h"
#include "lab/playback_controller.h"
#include "lab/session_controller.h"
#include "lab/signal_view.h"
#include "lab/spectrogram_controller.h"
#include "lab/spectrogram_pane.h"
#include "lab/spectrogram_view.h"
#include "lab/spectrum_pane.h"
#include "lab/spectrum_view.h"
#include "lab_test_support.h"
#include "report/export.h"
#include "report/number_text.h"

using document::HarmonicSpan;
using lab::MainWindow;

namespace {

// The dock holding widget, its tab brought to the front.
void BringForward(QWidget* widget)
{
    for (QWidget* up = widget->parentWidget(); up != nullptr; up = up->parentWidget())
        if (auto* dock = qobject_cast<QDockWidget*>(up)) {
            dock->raise();
            break;
        }
    QCoreApplication::processEvents();
}

QPoint BarPoint(const lab::SpectrumView& view, int harmonic)
{
    const drawing::SpectrumMapping mapping = view.Mapping();
    return QPoint((mapping.BarLeft(harmonic) + mapping.BarLeft(harmonic + 1)) / 2, mapping.Area().bottom() - 2);
}

void Wheel(QWidget* widget, const QPoint& at, int steps, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWheelEvent wheel(at, widget->mapToGlobal(at), {}, {0, 120 * steps}, Qt::NoButton, modifiers, Qt::NoScrollPhase,
                      false);
    QCoreApplication::sendEvent(widget, &wheel);
}

void Drag(QWidget* widget, const QPoint& from, const QPoint& to)
{
    QTest::mousePress(widget, Qt::LeftButton, {}, from);
    // In steps, as a hand moves: past the drag distance on the way.
    constexpr int Steps = 4;
    for (int i = 1; i <= Steps; ++i) {
        const QPoint at = from + (to - from) * i / Steps;
        QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &move);
    }
    QTest::mouseRelease(widget, Qt::LeftButton, {}, to);
}

std::size_t PixelsOf(const QImage& image, const QRect& rect, QRgb color)
{
    return lab_test::PixelsOf(image.convertToFormat(QImage::Format_RGB32), rect, color).size();
}

// The fixture's columns take over 20 s under the sanitizers beside other suites.
constexpr int ColumnsWaitMs = 120000;

// Waits until every column of the view is computed: empty when it is, else what is missing.
QString Complete(const lab::SpectrogramView& view)
{
    const QDeadlineTimer deadline(ColumnsWaitMs);
    while (!view.Columns() || !view.Columns()->Complete()) {
        if (deadline.hasExpired())
            return QStringLiteral("the spectrogram's columns are not all computed after %1 ms").arg(ColumnsWaitMs);
        QTest::qWait(10);
    }
    return {};
}

}  // namespace

class LabInstrumentTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void barsAreClickedAndKeyedToSwitch();
    void spectrumZoomsByWheelDragAndButtons();
    void spectrogramZoomsAndSetsItsColourRange();
    void exportPictureTakesTheViewInFront();
    void copyIsNumbersInTheLocaleTheFileIsNot();

private:
    const analysis::Switches& Switches() const { return lab_test::State(*window_).Shaping().switches; }

    lab_test::TempDir dir_;
    QString fixture_;
    std::unique_ptr<MainWindow> window_;
};

void LabInstrumentTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    fixture_ = dir_.filePath(QStringLiteral("fixture.wav"));
    LAB_VERIFY_FINE(lab_test::WriteFixture(fixture_));
}

void LabInstrumentTest::init()
{
    window_ = std::make_unique<MainWindow>();
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void LabInstrumentTest::cleanup()
{
    window_.reset();
    QLocale::setDefault(QLocale::c());
}

void LabInstrumentTest::barsAreClickedAndKeyedToSwitch()
{
    // A square wave of one cycle opens on harmonics 1..16, where its energy is.
    analysis::WaveParameters square;
    square.cycles = 1.0;
    lab_test::Controller(*window_)->SetSourceKind(document::SourceKind::Wave);
    QVERIFY(lab_test::Controller(*window_)->SetWave(square));
    LAB_VERIFY_FINE(lab_test::Settled(*window_));
    lab::SpectrumView* spectrum = lab_test::Spectrum(*window_);
    BringForward(spectrum);
    QTRY_VERIFY(spectrum->isVisible());
    QCOMPARE(spectrum->Span(), document::FirstSixteen);
    QVERIFY(lab_test::SpectrumArea(*window_)->ZoomBar()->FirstSixteenButton()->isChecked());
    QCOMPARE(PixelsOf(spectrum->Image(), spectrum->rect(), drawing::MutedColor), std::size_t{0});

    // A click mutes and unmutes, Shift+click solos and unsolos, by the document's rules.
    QTest::mouseClick(spectrum, Qt::LeftButton, {}, BarPoint(*spectrum, 3));
    QTRY_VERIFY(Switches().muted[3]);
    QCOMPARE(spectrum->Plot().switches.muted.count(), std::size_t{1});
    // Drawn hatched, in the muted colour, with the legend's swatch.
    QVERIFY(PixelsOf(spectrum->Image(), spectrum->rect(), drawing::MutedColor) > 20);
    QTest::mouseClick(spectrum, Qt::LeftButton, {}, BarPoint(*spectrum, 3));
    QTRY_VERIFY(!Switches().Any());
    QTest::mouseClick(spectrum, Qt::LeftButton, Qt::ShiftModifier, BarPoint(*spectrum, 5));
    QTRY_VERIFY(Switches().soloed[5]);
    QVERIFY(PixelsOf(spectrum->Image(), spectrum->rect(), drawing::SoloColor) > 20);
    QTest::mouseClick(spectrum, Qt::LeftButton, Qt::ShiftModifier, BarPoint(*spectrum, 5));
    QTRY_VERIFY(!Switches().Any());
    QCOMPARE(spectrum->Span(), document::FirstSixteen);  // clicks switch, they do not zoom

    // The keys act on the marked bar: Space and M mute, S solos; Space no longer switches the sound.
    spectrum->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(spectrum->hasFocus());
    QTest::keyClick(spectrum, Qt::Key_Home);
    QTest::keyClick(spectrum, Qt::Key_Right);
    QTest::keyClick(spectrum, Qt::Key_Right);
    QCOMPARE(spectrum->MarkedHarmonic(), 3);
    QTest::keyClick(spectrum, Qt::Key_Space);  // the window's shortcut is looked for first, as when typed
    QTRY_VERIFY(Switches().muted[3]);
    QCOMPARE(lab_test::Playback(*window_)->NowPlaying(), lab::PlaybackController::Playing::Nothing);
    QTest::keyClick(spectrum, Qt::Key_M);
    QTRY_VERIFY(!Switches().Any());
    QTest::keyClick(spectrum, Qt::Key_S);
    QTRY_VERIFY(Switches().soloed[3]);
    QTest::keyClick(spectrum, Qt::Key_S);
    QTRY_VERIFY(!Switches().Any());
}

void LabInstrumentTest::spectrumZoomsByWheelDragAndButtons()
{
    LAB_VERIFY_FINE(lab_test::Opened(*window_, fixture_));
    lab::SpectrumView* spectrum = lab_test::Spectrum(*window_);
    const lab::HarmonicZoomBar* bar = lab_test::SpectrumArea(*window_)->ZoomBar();
    BringForward(spectrum);
    QTRY_VERIFY(spectrum->isVisible());
    // A file opens on every harmonic.
    QCOMPARE(spectrum->Span(), document::AllHarmonics);
    QVERIFY(bar->AllButton()->isChecked());

    // The wheel: in around the harmonic under the pointer, which stays where it was.
    const QPoint at(spectrum->Mapping().Area().left() + spectrum->Mapping().Area().width() / 3,
                    spectrum->Mapping().Area().center().y());
    const double anchor = spectrum->Mapping().HarmonicPosition(at.x());
    Wheel(spectrum, at, 2);
    const HarmonicSpan zoomed = spectrum->Span();
    QCOMPARE(zoomed, document::ZoomSpan(document::AllHarmonics, anchor, 2));
    QVERIFY(zoomed.Count() < 320);
    QVERIFY(std::abs(spectrum->Mapping().HarmonicPosition(at.x()) - anchor) < 1.0);
    QCOMPARE(bar->SpanLabel()->text(), QStringLiteral("Harmonics %1–%2").arg(zoomed.first).arg(zoomed.last));
    QVERIFY(!bar->AllButton()->isChecked() && !bar->FirstSixteenButton()->isChecked());
    Wheel(spectrum, at, -2);
    QVERIFY(spectrum->Span().Count() > zoomed.Count());

    // The buttons, then a drag across bars 4..9 shows just those; the axis is labelled for them.
    QTest::mouseClick(bar->FirstSixteenButton(), Qt::LeftButton);
    QCOMPARE(spectrum->Span(), document::FirstSixteen);
    QVERIFY(bar->FirstSixteenButton()->isChecked());
    const bool noSwitchBefore = !lab_test::State(*window_).Shaping().switches.Any();
    Drag(spectrum, BarPoint(*spectrum, 4), BarPoint(*spectrum, 9));
    QCOMPARE(spectrum->Span(), (HarmonicSpan{4, 9}));
    QCOMPARE(spectrum->Mapping().HarmonicAt(spectrum->Mapping().Area().left()), 4);
    QVERIFY(noSwitchBefore && !lab_test::State(*window_).Shaping().switches.Any());  // a drag switches nothing
    QTest::mouseClick(bar->AllButton(), Qt::LeftButton);
    QCOMPARE(spectrum->Span(), document::AllHarmonics);

    // The keyboard's mark takes the axis with it.
    QTest::mouseClick(bar->FirstSixteenButton(), Qt::LeftButton);
    spectrum->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(spectrum->hasFocus());
    QTest::keyClick(spectrum, Qt::Key_End);
    QCOMPARE(spectrum->MarkedHarmonic(), 320);
    QCOMPARE(spectrum->Span(), (HarmonicSpan{305, 320}));
}

void LabInstrumentTest::spectrogramZoomsAndSetsItsColourRange()
{
    LAB_VERIFY_FINE(lab_test::Opened(*window_, fixture_));
    lab::SpectrogramView* view = lab_test::Spectrogram(*window_);
    const lab::SpectrogramPane* pane = lab_test::SpectrogramArea(*window_);
    BringForward(view);
    QTRY_VERIFY(view->isVisible());
    LAB_VERIFY_FINE(Complete(*view));
    const QRect area = view->Area();
    const std::int64_t frames = view->VisibleFrames();
    const std::size_t darkest = PixelsOf(view->Image(), area, drawing::LevelColor(0.0));

    // The colour range: typed in, a smaller one leaves more cells at the darkest colour.
    QSpinBox* range = pane->RangeSpinBox();
    QCOMPARE(range->value(), 100);
    range->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(range->hasFocus());
    range->selectAll();
    QTest::keyClicks(range, QStringLiteral("30"));
    QTest::keyClick(range, Qt::Key_Return);
    QCOMPARE(view->RangeDb(), 30.0);
    QVERIFY2(PixelsOf(view->Image(), area, drawing::LevelColor(0.0)) > darkest, qPrintable(QString::number(darkest)));

    // Over the harmonic numbers the wheel zooms the harmonics, not the time.
    const QPoint axis(area.left() - 10, area.top() + area.height() / 2);
    Wheel(view, axis, 3);
    const HarmonicSpan zoomed = view->Span();
    QVERIFY(zoomed.Count() < 320);
    QVERIFY(zoomed.Contains(160));
    QCOMPARE(view->VisibleFrames(), frames);
    // Over the cells the wheel is the time's, with Ctrl the harmonics'.
    Wheel(view, area.center(), 1, Qt::ControlModifier);
    QVERIFY(view->Span().Count() < zoomed.Count());
    QCOMPARE(view->VisibleFrames(), frames);
    QVERIFY(view->Description().contains(
        QStringLiteral("Harmonics %1 to %2 over time").arg(view->Span().first).arg(view->Span().last)));

    // The buttons, then a drag along the numbers from harmonic 12 down to 3.
    QTest::mouseClick(pane->ZoomBar()->FirstSixteenButton(), Qt::LeftButton);
    QCOMPARE(view->Span(), document::FirstSixteen);
    // The rows of harmonics 1..16 in the view's own area.
    const drawing::SpectrogramMapping mapping(view->Area(), 1, 0.0, view->RangeDb(), 1, 16);
    const auto rowOf = [&](int h) { return (mapping.RowTop(h) + mapping.RowTop(h - 1)) / 2; };
    const std::int64_t stretch = view->StretchStart();
    Drag(view, QPoint(axis.x(), rowOf(12)), QPoint(axis.x(), rowOf(3)));
    QCOMPARE(view->Span(), (HarmonicSpan{3, 12}));
    QCOMPARE(view->StretchStart(), stretch);  // the drag on the numbers leaves the stretch
    QTest::mouseClick(pane->ZoomBar()->AllButton(), Qt::LeftButton);
    QCOMPARE(view->Span(), document::AllHarmonics);
}

void LabInstrumentTest::exportPictureTakesTheViewInFront()
{
    LAB_VERIFY_FINE(lab_test::Opened(*window_, fixture_));
    lab_test::Controller(*window_)->SetStart(700);
    LAB_VERIFY_FINE(lab_test::Settled(*window_));
    lab_test::Controller(*window_)->SwitchHarmonics({2}, lab::SessionController::Switch::Mute);
    LAB_VERIFY_FINE(lab_test::Settled(*window_));
    const QString stretchTime = QString::fromStdString(report::StretchTimeText(700, lab_test::FixtureRate));
    const auto read = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };

    // The spectrum in front: the spectrum alone, its muted bar hatched; no rebuild's trace.
    lab::SpectrumView* spectrum = lab_test::Spectrum(*window_);
    BringForward(spectrum);
    spectrum->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(spectrum->hasFocus());
    const QString spectrumPng = dir_.filePath(QStringLiteral("spectrum.png"));
    QVERIFY(lab_test::Exporter(*window_)->Picture(spectrumPng));
    QVERIFY2(window_->statusBar()->currentMessage().contains(QDir::toNativeSeparators(spectrumPng)),
             qPrintable(window_->statusBar()->currentMessage()));
    const QImage spectrumImage = QImage::fromData(read(spectrumPng));
    QCOMPARE(spectrumImage.size(), drawing::FigureSize);
    QVERIFY(PixelsOf(spectrumImage, spectrumImage.rect(), drawing::MutedColor) > 20);
    QCOMPARE(PixelsOf(spectrumImage, spectrumImage.rect(), drawing::RebuildColor), std::size_t{0});
    // Its title names the stretch by its time.
    const QString spectrumSvg = dir_.filePath(QStringLiteral("spectrum.svg"));
    QVERIFY(lab_test::Exporter(*window_)->Picture(spectrumSvg));
    const QString svgText = QString::fromUtf8(read(spectrumSvg));
    QVERIFY2(svgText.contains(stretchTime) && !svgText.contains(QLatin1String("frames")),
             qPrintable(svgText.section(QLatin1String("</title>"), 0, 0).right(200)));

    // The spectrogram in front: its picture is the view's cells at the picture's size.
    lab::SpectrogramView* spectrogram = lab_test::Spectrogram(*window_);
    BringForward(spectrogram);
    QTRY_VERIFY(spectrogram->isVisible());
    LAB_VERIFY_FINE(Complete(*spectrogram));
    spectrogram->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(spectrogram->hasFocus());
    const QString spectrogramPng = dir_.filePath(QStringLiteral("spectrogram.png"));
    QVERIFY(lab_test::Exporter(*window_)->Picture(spectrogramPng));
    QVERIFY2(window_->statusBar()->currentMessage().contains(QDir::toNativeSeparators(spectrogramPng)),
             qPrintable(window_->statusBar()->currentMessage()));
    const QImage got = QImage::fromData(read(spectrogramPng)).convertToFormat(QImage::Format_RGB32);
    const drawing::SpectrogramPlot plot = spectrogram->PicturePlot({});
    const QImage want = QImage::fromData(drawing::EncodeSpectrogram(plot, drawing::PictureFormat::Png))
                            .convertToFormat(QImage::Format_RGB32);
    QCOMPARE(got.size(), drawing::SpectrogramSize);
    const QRect cells = drawing::MapSpectrogram(plot, QRectF(got.rect())).Area();
    QCOMPARE(got.copy(cells), want.copy(cells));
    const QString spectrogramSvg = dir_.filePath(QStringLiteral("spectrogram.svg"));
    QVERIFY(lab_test::Exporter(*window_)->Picture(spectrogramSvg));
    const QString fileTime =
        QString::fromStdString(report::TimeRangeText(0, spectrogram->VisibleFrames(), lab_test::FixtureRate));
    QVERIFY2(QString::fromUtf8(read(spectrogramSvg)).contains(fileTime), qPrintable(fileTime));

    // The signal in front: the figure, with its rebuild in blue, titled by the stretch's time.
    lab_test::Signal(*window_)->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(lab_test::Signal(*window_)->hasFocus());
    const QString figurePng = dir_.filePath(QStringLiteral("figure.png"));
    QVERIFY(lab_test::Exporter(*window_)->Picture(figurePng));
    const QImage figure = QImage::fromData(read(figurePng));
    QVERIFY(PixelsOf(figure, figure.rect(), drawing::RebuildColor) > 100);
    const QString figureSvg = dir_.filePath(QStringLiteral("figure.svg"));
    QVERIFY(lab_test::Exporter(*window_)->Picture(figureSvg));
    QVERIFY(QString::fromUtf8(read(figureSvg)).contains(stretchTime));
}

void LabInstrumentTest::copyIsNumbersInTheLocaleTheFileIsNot()
{
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    QLocale::setDefault(russian);
    LAB_VERIFY_FINE(lab_test::Opened(*window_, fixture_));
    lab_test::Controller(*window_)->SwitchHarmonics({2}, lab::SessionController::Switch::Mute);
    LAB_VERIFY_FINE(lab_test::Settled(*window_));

    lab::CoefficientTable* table = lab_test::Coefficients(*window_);
    BringForward(table);
    table->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(table->hasFocus());
    table->selectRow(1);
    table->selectionModel()->select(table->model()->index(2, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QGuiApplication::clipboard()->clear();
    QTest::keySequence(table, QKeySequence::Copy);
    const QStringList lines = QGuiApplication::clipboard()->text().split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QVERIFY2(lines[0].endsWith(QStringLiteral("\tnote\tswitch")), qPrintable(lines[0]));
    const lab::CoefficientModel* model = lab_test::CoefficientData(*window_);
    for (int row = 1; row <= 2; ++row) {
        const QStringList cells = lines[row].split(u'\t');
        QCOMPARE(cells.size(), 10);
        const analysis::Term& term = model->Row(row);
        // Numbers a Russian spreadsheet reads as numbers, exactly as stored: a comma, no point.
        bool ok = false;
        QCOMPARE(russian.toDouble(cells[2], &ok), term.frequencyHz);
        QVERIFY(ok);
        QCOMPARE(russian.toFloat(cells[3], &ok), term.cos);
        QVERIFY(ok);
        QCOMPARE(russian.toDouble(cells[6], &ok), term.amplitude);
        QVERIFY(ok);
        QVERIFY2(cells[6].contains(u',') && !lines[row].contains(u'.'), qPrintable(lines[row]));
        QCOMPARE(cells[8], model->data(model->index(row, lab::CoefficientModel::NoteColumn)).toString());
        QVERIFY(!cells[8].isEmpty());
        QCOMPARE(cells[9], row == 2 ? QStringLiteral("muted") : QString());
    }

    // The exported file stays the command line's, with points, whatever the locale.
    const QString csv = dir_.filePath(QStringLiteral("table.csv"));
    QVERIFY(lab_test::Exporter(*window_)->Table(csv));
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().toStdString(),
             report::TablesCsv(lab_test::State(*window_).Tables(), lab_test::FixtureRate));
    QVERIFY(window_->statusBar()->currentMessage().contains(QDir::toNativeSeparators(csv)));
}

QTEST_MAIN(LabInstrumentTest)
#include "tst_lab_instrument.moc"
