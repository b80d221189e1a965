// The lab's spectrogram, offscreen: the cells computed in the background are
// the core's amplitudes of the stretch each column stands for, a newer request
// drops what an older one still delivers, cells are kept across zooms, and a
// click or a drag on the view moves the window's stretch; a file that can be
// read only in part shows that part and marks the rest unreadable.

#include <sndfile.h>

#include <bit>
#include <cmath>
#include <memory>
#include <numbers>
#include <set>
#include <vector>

#include <QDeadlineTimer>
#include <QDockWidget>
#include <QSignalSpy>
#include <QStatusBar>
#include <QtTest>

#include "analysis/harmonic_analysis.h"
#include "analysis/stretch_summary.h"
#include "audio/sound_file.h"
#include "document/session.h"
#include "drawing/colour_map.h"
#include "drawing/spectrogram_plot.h"
#include "drawing/style.h"
#include "lab/main_window.h"
#include "lab/overview_view.h"
#include "lab/spectrogram_computer.h"
#include "lab/spectrogram_controller.h"
#include "lab/spectrogram_grid.h"
#include "lab/spectrogram_view.h"
#include "lab_test_support.h"

namespace {

constexpr int Stretch = analysis::SampleCount;
constexpr int Rate = 8000;
constexpr int Stretches = 48;
constexpr int Frames = Stretches * Stretch;
// The loud harmonic of the first half, then of the second; each half also has the other, quietly.
constexpr int FirstLoud = 5;
constexpr int SecondLoud = 31;
constexpr double Loud = 20000.0;
constexpr double Quiet = 600.0;
constexpr int Columns = 160;
constexpr QSize ViewSize{900, 360};

// Mono: harmonic FirstLoud loud until the middle, then SecondLoud.
std::vector<std::int16_t> HalfwayFrames()
{
    std::vector<std::int16_t> frames(Frames);
    for (int j = 0; j < Frames; ++j) {
        const bool first = j < Frames / 2;
        const double t = 2.0 * std::numbers::pi * j / Stretch;
        const double v =
            (first ? Loud : Quiet) * std::sin(FirstLoud * t) + (first ? Quiet : Loud) * std::sin(SecondLoud * t);
        frames[static_cast<std::size_t>(j)] = static_cast<std::int16_t>(std::lround(v));
    }
    return frames;
}

lab::HarmonicCells CoreCells(audio::SoundFile& file, std::int64_t start, int channel)
{
    analysis::SpectrumTables tables;
    analysis::AnalyzeHarmonics(file.ReadBlock(start, channel), tables);
    lab::HarmonicCells cells;
    analysis::HarmonicAmplitudes(tables, cells);
    return cells;
}

int Loudest(std::span<const double> cells)
{
    return static_cast<int>(std::max_element(cells.begin(), cells.end()) - cells.begin()) + 1;
}

// Hundreds of stretches analysed at a priority below the window's: a sanitized
// build, beside another suite on the same two cores, has needed over 20 s.
constexpr int ColumnsWaitMs = 4 * lab_test::WaitMs;

// Waits until the controller shows every column's own stretch.
QString Completed(const lab::SpectrogramController& controller)
{
    const QDeadlineTimer deadline(ColumnsWaitMs);
    while (!controller.Columns() || !controller.Columns()->Complete()) {
        if (deadline.hasExpired())
            return QStringLiteral("columns still missing after %1 ms").arg(ColumnsWaitMs);
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    }
    return {};
}

// Every column's cells against the core's for its stretch; empty when all match bit for bit.
QString ColumnsMatchCore(const lab::SpectrogramColumns& columns, audio::SoundFile& file, int channel)
{
    for (int c = 0; c < columns.columns; ++c) {
        const std::int64_t start = columns.wanted[static_cast<std::size_t>(c)];
        if (columns.shown[static_cast<std::size_t>(c)] != start)
            return QStringLiteral("column %1 shows frame %2, not its own %3")
                .arg(c)
                .arg(columns.shown[static_cast<std::size_t>(c)])
                .arg(start);
        const lab::HarmonicCells core = CoreCells(file, start, channel);
        const double* shown = columns.amplitudes.data() + static_cast<std::size_t>(c) * analysis::HighestHarmonic;
        if (!std::equal(core.begin(), core.end(), shown))
            return QStringLiteral("column %1 (frame %2) differs from the core").arg(c).arg(start);
    }
    return {};
}

// The window's spectrogram with its dock's tab brought to the front.
lab::SpectrogramView* ShownSpectrogram(lab::MainWindow& window)
{
    lab::SpectrogramView* view = lab_test::Spectrogram(window);
    // The view sits in a pane under its zoom bar, the pane in the dock.
    for (QWidget* up = view->parentWidget(); up != nullptr; up = up->parentWidget())
        if (auto* dock = qobject_cast<QDockWidget*>(up)) {
            dock->raise();
            break;
        }
    QCoreApplication::processEvents();
    return view;
}

}  // namespace

class LabSpectrogramTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        path_ = dir_.filePath(QStringLiteral("halfway.wav"));
        LAB_VERIFY_FINE(lab_test::WriteWave(path_, HalfwayFrames(), 1, Rate));
    }

    void gridStartsAreOnePerColumn_data()
    {
        QTest::addColumn<qint64>("first");
        QTest::addColumn<qint64>("visible");
        QTest::addColumn<int>("columns");
        QTest::addColumn<qint64>("frames");
        QTest::newRow("an hour at 44.1 kHz in 1000 columns")
            << qint64{0} << qint64{158760000} << 1000 << qint64{158760000};
        QTest::newRow("zoomed in, odd offset") << qint64{1234567} << qint64{98765} << 777 << qint64{5000000};
        QTest::newRow("fewer frames than columns") << qint64{0} << qint64{700} << 1000 << qint64{700};
    }

    void gridStartsAreOnePerColumn()
    {
        QFETCH(qint64, first);
        QFETCH(qint64, visible);
        QFETCH(int, columns);
        QFETCH(qint64, frames);
        const std::int64_t last = frames - Stretch;
        const std::vector<std::int64_t> starts = lab::ColumnStarts(first, visible, columns, last);
        QCOMPARE(starts.size(), static_cast<std::size_t>(columns));
        QVERIFY(std::is_sorted(starts.begin(), starts.end()));
        for (int c = 0; c < columns; ++c) {
            const std::int64_t from = lab::ColumnFirstFrame(first, visible, columns, c);
            const std::int64_t to = std::max(lab::ColumnFirstFrame(first, visible, columns, c + 1), from + 1);
            const std::int64_t s = starts[static_cast<std::size_t>(c)];
            // Inside its column (or the file's last stretch), and no frame there more aligned.
            QVERIFY(s == last || (s >= from && s < to));
            if (s != last)
                for (std::int64_t f = from; f < to; ++f)
                    QVERIFY(f == s || std::countr_zero(static_cast<std::uint64_t>(f)) <
                                          std::countr_zero(static_cast<std::uint64_t>(s)));
        }
    }

    void columnsAreTheCoresAmplitudes_data()
    {
        QTest::addColumn<int>("threads");
        QTest::newRow("one thread") << 1;
        QTest::newRow("two threads") << 2;
    }

    void columnsAreTheCoresAmplitudes()
    {
        QFETCH(int, threads);
        lab::SpectrogramController controller;
        controller.Computer().SetThreads(threads);
        controller.SetFile(path_.toStdString(), Frames);
        controller.SetChannel(1);
        controller.SetView(0, Frames, Columns);
        LAB_VERIFY_FINE(Completed(controller));
        const lab::SpectrogramColumns& columns = *controller.Columns();
        QCOMPARE(columns.columns, Columns);
        audio::SoundFile file(path_.toStdString());
        LAB_VERIFY_FINE(ColumnsMatchCore(columns, file, 1));
        // The loud harmonic changes half way, as written.
        for (int c = 0; c < Columns; ++c) {
            const std::int64_t start = columns.wanted[static_cast<std::size_t>(c)];
            const std::span<const double> cells(columns.amplitudes.data() + c * analysis::HighestHarmonic,
                                                analysis::HighestHarmonic);
            if (start + Stretch <= Frames / 2)
                QCOMPARE(Loudest(cells), FirstLoud);
            else if (start >= Frames / 2)
                QCOMPARE(Loudest(cells), SecondLoud);
        }
    }

    void viewPaintsTheCellsInTheColourMap()
    {
        lab::SpectrogramController controller;
        lab::SpectrogramView view;
        view.resize(ViewSize);
        view.show();
        connect(&view, &lab::SpectrogramView::columnsWanted, &controller, &lab::SpectrogramController::SetView);
        connect(&controller, &lab::SpectrogramController::columnsChanged, &view, &lab::SpectrogramView::SetColumns);
        controller.SetFile(path_.toStdString(), Frames);
        view.SetFile(Frames, Rate);
        view.SetStretch(Frames - Stretch);  // the mark out of the way of the columns looked at
        LAB_VERIFY_FINE(Completed(controller));
        QVERIFY(view.Columns() && view.Columns()->Complete());
        QCOMPARE(view.Columns()->columns, view.Area().width());

        const lab::SpectrogramColumns& columns = *view.Columns();
        drawing::SpectrogramPlot plot;
        plot.amplitudes = std::shared_ptr<const std::vector<double>>(view.Columns(), &columns.amplitudes);
        plot.columns = columns.columns;
        plot.first = 0;
        plot.frames = Frames;
        plot.rate = Rate;
        const drawing::SpectrogramMapping mapping = drawing::MapSpectrogram(plot, view.PlotRect());
        const QImage image = view.Image().convertToFormat(QImage::Format_RGB32);
        const QRect area = view.Area();
        // A column a quarter and three quarters across: the loud harmonic brightest, each pixel its cell's colour.
        for (const auto& [fraction, loud, quiet] :
             {std::tuple{0.25, FirstLoud, SecondLoud}, {0.75, SecondLoud, FirstLoud}}) {
            const int c = static_cast<int>(fraction * area.width());
            const double* cells = columns.amplitudes.data() + static_cast<std::size_t>(c) * analysis::HighestHarmonic;
            QVERIFY(mapping.Fraction(cells[loud - 1]) > mapping.Fraction(cells[quiet - 1]));
            for (const int h : {loud, quiet, 100}) {
                const QPoint p(area.left() + c, mapping.RowTop(h));
                QCOMPARE(QColor(image.pixel(p)), QColor(drawing::LevelColor(mapping.Fraction(cells[h - 1]))));
            }
        }
        // The stretch's mark over the cells.
        const int markX = area.left() + static_cast<int>(std::int64_t{Frames - Stretch} * area.width() / Frames);
        QCOMPARE(QColor(image.pixel(markX, area.center().y())), QColor(drawing::HighlightColor));
    }

    void staleRequestsAreDropped()
    {
        lab::SpectrogramComputer computer;
        computer.SetThreads(1);
        computer.SetFile(path_.toStdString());
        std::vector<std::uint64_t> delivered;
        std::set<std::int64_t> starts;
        connect(&computer, &lab::SpectrogramComputer::cellsReady, this,
                [&](const lab::SpectrogramComputer::Batch& batch) {
                    delivered.push_back(batch.request);
                    starts.insert(batch.starts.begin(), batch.starts.end());
                });
        QSignalSpy finished(&computer, &lab::SpectrogramComputer::finished);
        // Every frame's stretch: far more than arrives before the next request.
        std::vector<std::int64_t> all(Frames - Stretch + 1);
        std::iota(all.begin(), all.end(), 0);
        const std::uint64_t older = computer.Compute(1, {all});
        QTRY_VERIFY_WITH_TIMEOUT(!delivered.empty(), lab_test::WaitMs);
        QCOMPARE(delivered.front(), older);
        delivered.clear();
        starts.clear();
        const std::vector<std::int64_t> wanted{Stretch, 5 * Stretch, 9 * Stretch};
        const std::uint64_t newer = computer.Compute(1, {wanted});
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, lab_test::WaitMs);
        QCOMPARE(finished.at(0).at(0).value<std::uint64_t>(), newer);
        QCoreApplication::processEvents();
        for (const std::uint64_t request : delivered)
            QCOMPARE(request, newer);
        QCOMPARE(starts, std::set<std::int64_t>(wanted.begin(), wanted.end()));
    }

    void cellsAreKeptAcrossZooms()
    {
        lab::SpectrogramController controller;
        controller.SetFile(path_.toStdString(), Frames);
        controller.SetView(0, Frames, Columns);
        LAB_VERIFY_FINE(Completed(controller));
        // Zoomed in twice around the middle: every stretch in view is shown again at once,
        // and the other columns show one of them until their own arrives.
        const std::int64_t half = Frames / 2;
        const std::vector<std::int64_t> before = controller.Columns()->wanted;
        controller.SetView(half / 2, half, Columns);
        const lab::SpectrogramColumns& zoomed = *controller.Columns();
        const auto inView = std::count_if(before.begin(), before.end(),
                                          [&](std::int64_t s) { return s >= half / 2 && s < half / 2 + half; });
        QCOMPARE(zoomed.exact, static_cast<int>(inView));
        QVERIFY(std::count(zoomed.shown.begin(), zoomed.shown.end(), -1) == 0);
        LAB_VERIFY_FINE(Completed(controller));
        audio::SoundFile file(path_.toStdString());
        LAB_VERIFY_FINE(ColumnsMatchCore(*controller.Columns(), file, 1));
        // Back out: nothing to compute.
        controller.SetView(0, Frames, Columns);
        QVERIFY(controller.Columns()->Complete());
    }

    // Cells arriving faster than the view repaints every column are shown together,
    // and the cells that complete the view at once.
    void cellsArrivingTogetherMakeOneSnapshot()
    {
        lab::SpectrogramController controller;
        controller.SetFile(path_.toStdString(), Frames);
        controller.SetView(0, Frames, Columns);
        controller.Computer().Cancel();  // the cells come from here instead
        std::vector<std::int64_t> wanted = controller.Columns()->wanted;
        wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
        QVERIFY(wanted.size() > 3 * lab::SpectrogramComputer::BatchStretches);
        const auto batchOf = [&](std::size_t from, std::size_t to) {
            lab::SpectrogramComputer::Batch batch{controller.Computer().Latest(), 1, {}, {}};
            batch.starts.assign(wanted.begin() + from, wanted.begin() + to);
            batch.cells.resize(batch.starts.size(), lab::HarmonicCells{});
            return batch;
        };
        QSignalSpy snapshots(&controller, &lab::SpectrogramController::columnsChanged);
        const std::size_t last = wanted.size() - 1;
        for (std::size_t from = 0; from < last; from += lab::SpectrogramComputer::BatchStretches)
            emit controller.Computer().cellsReady(
                batchOf(from, std::min(from + lab::SpectrogramComputer::BatchStretches, last)));
        QCOMPARE(snapshots.count(), 0);  // shown together after a while
        const std::vector<std::int64_t> columns = controller.Columns()->wanted;
        const auto allButLast = static_cast<int>(
            std::count_if(columns.begin(), columns.end(), [&](std::int64_t s) { return s != wanted[last]; }));
        QTRY_COMPARE_WITH_TIMEOUT(controller.Columns()->exact, allButLast, lab_test::WaitMs);
        QCOMPARE(snapshots.count(), 1);
        emit controller.Computer().cellsReady(batchOf(last, last + 1));
        QCOMPARE(snapshots.count(), 2);
        QVERIFY(controller.Columns()->Complete());
    }

    void clickAndDragMoveTheStretch_data()
    {
        QTest::addColumn<QList<double>>("fractions");  // across the area, pressed first, then dragged to
        QTest::newRow("click a quarter across") << QList<double>{0.25};
        QTest::newRow("click near the end") << QList<double>{0.97};
        QTest::newRow("drag from a tenth to the middle") << QList<double>{0.1, 0.3, 0.5};
    }

    void clickAndDragMoveTheStretch()
    {
        QFETCH(QList<double>, fractions);
        lab::MainWindow window;
        window.show();
        LAB_VERIFY_FINE(lab_test::Opened(window, path_));
        lab::SpectrogramView* view = ShownSpectrogram(window);
        QVERIFY(view->isVisible());
        const QRect area = view->Area();
        const auto pointAt = [&](double fraction) {
            return QPoint(area.left() + static_cast<int>(fraction * area.width()), area.center().y());
        };
        QTest::mousePress(view, Qt::LeftButton, {}, pointAt(fractions.front()));
        for (qsizetype i = 1; i < fractions.size(); ++i) {
            QMouseEvent move(QEvent::MouseMove, pointAt(fractions[i]), view->mapToGlobal(pointAt(fractions[i])),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(view, &move);
        }
        QTest::mouseRelease(view, Qt::LeftButton, {}, pointAt(fractions.back()));
        LAB_VERIFY_FINE(lab_test::Settled(window));
        // The frame under the pointer is the stretch's middle (clamped to the file).
        const std::int64_t frame = view->FrameAt(pointAt(fractions.back()).x());
        const std::int64_t expected =
            std::clamp<std::int64_t>(frame - Stretch / 2, 0, lab_test::State(window).LastStart());
        QCOMPARE(lab_test::State(window).Start(), expected);
        QCOMPARE(view->StretchStart(), expected);
        QVERIFY(std::abs(frame - static_cast<std::int64_t>(fractions.back() * Frames)) <=
                Frames / area.width() + 1);  // one pixel's frames
    }

    void wheelZoomsWithTheOverview()
    {
        lab::MainWindow window;
        window.show();
        LAB_VERIFY_FINE(lab_test::Opened(window, path_));
        lab::SpectrogramView* view = ShownSpectrogram(window);
        const lab::OverviewView* overview = lab_test::Overview(window);
        const std::int64_t before = overview->VisibleFrames();
        const QPoint middle = view->Area().center();
        QWheelEvent wheel(middle, view->mapToGlobal(middle), {}, {0, 120}, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view, &wheel);
        QCOMPARE(overview->VisibleFrames(), before / 2);
        QCOMPARE(view->Columns() ? view->Columns()->visible : overview->VisibleFrames(), overview->VisibleFrames());
        LAB_VERIFY_FINE(Completed(*lab_test::SpectrogramCells(window)));
        QCOMPARE(view->Columns()->first, overview->FirstVisible());
        QCOMPARE(view->Columns()->visible, overview->VisibleFrames());
    }

    // A FLAC cut short: the overview shows the envelope up to the frame where
    // reading failed and hatches the rest, the spectrogram computes every column
    // whose stretch can be read and hatches the others instead of leaving them
    // grey, and the descriptions and the status line say so.
    void partlyReadableFileShowsWhatWasRead()
    {
        const QString path = dir_.filePath(QStringLiteral("cut.flac"));
        constexpr int CutFrames = 40 * Stretch;
        fixtures::WriteShorts(path.toStdString(), SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, Rate,
                              fixtures::MixedValues(CutFrames, 23));
        // Noise hardly compresses: half the file holds about half the frames.
        std::filesystem::resize_file(path.toStdString(), std::filesystem::file_size(path.toStdString()) / 2);

        lab::MainWindow window;
        window.show();
        QSignalSpy overviewReady(&window, &lab::MainWindow::overviewReady);
        LAB_VERIFY_FINE(lab_test::Opened(window, path));
        QTRY_VERIFY_WITH_TIMEOUT(overviewReady.count() > 0, lab_test::WaitMs);

        const lab::OverviewView* overview = lab_test::Overview(window);
        const std::int64_t readable = overview->Plot().readable;
        QVERIFY2(readable > CutFrames / 4 && readable < CutFrames * 3 / 4, qPrintable(QString::number(readable)));
        QVERIFY2(overview->Description().contains(QStringLiteral("marked unreadable")),
                 qPrintable(overview->Description()));
        QVERIFY2(window.statusBar()->currentMessage().contains(QStringLiteral("marked unreadable")),
                 qPrintable(window.statusBar()->currentMessage()));
        {
            // The envelope before the first unreadable frame's pixel, the hatching after it.
            const QImage image = overview->Image().convertToFormat(QImage::Format_RGB32);
            const QRect area = overview->Mapping().Area();
            const int cut = static_cast<int>(overview->Mapping().X(readable));
            const QRect before(area.topLeft(), QPoint(cut - 1, area.bottom()));
            const QRect after(QPoint(cut + 1, area.top()), area.bottomRight());
            QVERIFY(!lab_test::PixelsOf(image, before, drawing::EnvelopeColor).empty());
            QVERIFY(lab_test::PixelsOf(image, before, drawing::UnreadableColor).empty());
            QVERIFY(!lab_test::PixelsOf(image, after, drawing::UnreadableColor).empty());
            QVERIFY(lab_test::PixelsOf(image, after, drawing::EnvelopeColor).empty());
        }

        lab::SpectrogramView* view = ShownSpectrogram(window);
        LAB_VERIFY_FINE(Completed(*lab_test::SpectrogramCells(window)));
        QTRY_VERIFY_WITH_TIMEOUT(view->Columns() && view->Columns()->Complete(), lab_test::WaitMs);
        const lab::SpectrogramColumns& columns = *view->Columns();
        QVERIFY(columns.exact > 0 && columns.unreadable > 0);
        int firstUnreadable = columns.columns;
        for (int c = 0; c < columns.columns; ++c) {
            const std::int64_t start = columns.wanted[static_cast<std::size_t>(c)];
            const std::int64_t shown = columns.shown[static_cast<std::size_t>(c)];
            if (start + Stretch <= readable) {
                QCOMPARE(shown, start);
            } else {
                QCOMPARE(shown, lab::SpectrogramColumns::Unreadable);
                firstUnreadable = std::min(firstUnreadable, c);
            }
        }
        QVERIFY2(view->Description().contains(QStringLiteral("marked unreadable")), qPrintable(view->Description()));
        const QImage image = view->Image().convertToFormat(QImage::Format_RGB32);
        const QRect area = view->Area();
        const QRect computed(area.topLeft(), QPoint(area.left() + firstUnreadable - 1, area.bottom()));
        const QRect hatched(QPoint(area.left() + firstUnreadable, area.top()), area.bottomRight());
        QVERIFY(lab_test::PixelsOf(image, computed, drawing::GridColor).empty());
        QVERIFY(lab_test::PixelsOf(image, computed, drawing::UnreadableColor).empty());
        QVERIFY(!lab_test::PixelsOf(image, hatched, drawing::UnreadableColor).empty());
        QVERIFY(lab_test::PixelsOf(image, hatched, drawing::GridColor).empty());
    }

private:
    lab_test::TempDir dir_;
    QString path_;
};

QTEST_MAIN(LabSpectrogramTest)
#include "tst_lab_spectrogram.moc"
