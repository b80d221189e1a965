// Each view's image, offscreen, for a stretch of the fixture: the traces and
// bars lie where the core's numbers and the drawing's mappings put them, and
// the coefficient model holds the core's tables.

#include <memory>
#include <set>

#include <QAccessible>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QTranslator>
#include <QtTest>

#include "analysis/decomposition.h"
#include "analysis/elementary.h"
#include "analysis/note_name.h"
#include "analysis/term.h"
#include "audio/sound_file.h"
#include "drawing/style.h"
#include "lab/coefficient_model.h"
#include "lab/coefficient_table.h"
#include "lab/error_curve_view.h"
#include "lab/exploration.h"
#include "lab/export_name.h"
#include "lab/guide_dialog.h"
#include "lab/overview_view.h"
#include "lab/screen_number.h"
#include "lab/signal_view.h"
#include "lab/spectrum_view.h"
#include "lab/summary.h"
#include "lab_test_support.h"
#include "report/export.h"

using analysis::Order;

namespace {

// The views under test are drawn at this size, so pixel thresholds such as a quarter or half of
// the plot's height stay comparable. Sample loops run from 1 to Stretch, both included, because
// the blocks are indexed from 1.
constexpr QSize ViewSize{900, 420};
constexpr int Stretch = analysis::SampleCount;

// Formats a pixel position for failure messages, so that a failed check inside a loop over pixels
// says which one it was.
QString At(const QPoint& p)
{
    return QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y());
}

// What a screen reader gets as the widget's description.
QString AccessibleDescription(QWidget* widget)
{
    // Goes through the accessibility interface and not through the widget's accessibleDescription
    // property. The tests below expect "Marked: ..." from this route while a view has the focus,
    // and read the property where they check the general description.
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Description);
}

// Pixels of the keyboard's mark in the image.
std::size_t MarkPixels(const QImage& image)
{
    // Comparing colours needs a format with opaque alpha: in RGB32 each pixel reads back as
    // 0xffRRGGBB, which is the form of the colour constants.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    return lab_test::PixelsOf(rgb, rgb.rect(), lab::KeyboardMarkColor).size();
}

// Harmonic of the loudest of entries 1..320.
int LoudestHarmonic(const analysis::SpectrumTables& tables)
{
    // The search starts at entry 1, which leaves out the mean term in entry 0. The comparison is
    // strict, so of two equally loud entries the earlier one wins.
    int loudest = 1;
    for (int entry = 2; entry <= analysis::HighestHarmonic; ++entry)
        if (tables.Power[static_cast<std::size_t>(entry)] > tables.Power[static_cast<std::size_t>(loudest)])
            loudest = entry;
    // Returns the harmonic and not the entry. The two agree in the by-harmonic tables but differ
    // in the by-amplitude ones, where the loudest sits in entry 1 whatever its harmonic is.
    return static_cast<int>(tables.Harmonic[static_cast<std::size_t>(loudest)]);
}

}  // namespace

// QtTest runs the private slots in the order of their declaration, and a slot whose name ends in
// _data supplies the rows for the test of that name. The tests share one decomposition, filled
// once in initTestCase and only read afterwards, so no test depends on what another left in it.
class LabViewsTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test. If it fails, QtTest does not run the test functions, which
    // would have no decomposition to compare with.
    void initTestCase();
    void signalTracesLieWhereTheCoreSays();
    void spectrumHighlightsTheHarmonicsInUse();
    void errorCurveMarksN();
    void overviewBandAndKeys();
    void modelHoldsTheCoresTables();
    void tableSortsAndCopies();
    void keyboardReadsSpectrumAndErrorCurve();
    void viewsDescribeWhatTheyShow();
    void tableExplainsItselfAndFitsItsColumns();
    void numbersFollowTheLocale_data();
    void numbersFollowTheLocale();
    void guideExplainsInBothLanguages();
    void exportNamesCarryTheState_data();
    void exportNamesCarryTheState();
    void unreadableMessageHasOneFullStop_data();
    void unreadableMessageHasOneFullStop();

private:
    // Has the sweep fill a block with the rebuild from the first n entries of the given order, and
    // returns it by value. A test can keep the result as its own expectation while the view gets a
    // separate copy.
    analysis::SampleBlock Rebuilt(Order order, int n) const
    {
        analysis::SampleBlock block;
        decomposition_->sweep.Rebuilt(order, n, block);
        return block;
    }

    lab_test::TempDir dir_;
    // Held by shared_ptr because the views take shared pointers to parts of it. The tests build
    // these with the aliasing constructor: the pointer aims at a table or the sweep inside, but it
    // shares ownership of the whole decomposition, so the part lives as long as any view holds it
    // and is not deleted on its own.
    std::shared_ptr<analysis::Decomposition> decomposition_ = std::make_shared<analysis::Decomposition>();
};

void LabViewsTest::initTestCase()
{
    const QString fixture = dir_.filePath(QStringLiteral("fixture.wav"));
    LAB_VERIFY_FINE(lab_test::WriteFixture(fixture));
    audio::Selection selection;
    // The stretch starts inside the file and not at its first frame, so a reader that ignored the
    // start would give other samples.
    selection.start = 1234;
    // The fixture goes through the file reader, so the tests work on samples as read back from
    // disk. The result is written into the existing object, which keeps the shared pointer
    // unchanged.
    analysis::Decompose(audio::ReadSelection(fixture.toStdString(), selection), *decomposition_);
}

void LabViewsTest::signalTracesLieWhereTheCoreSays()
{
    // One drawing setup per row: how many entries make the rebuild, in which order, whether the
    // residual is drawn, and how the vertical range is chosen.
    struct Row {
        int n;
        Order order;
        bool residual;
        drawing::ValueRange range;
    };
    // Between them the rows cover both orders, the residual on and off, and both vertical ranges.
    // The residual is on in the second row alone, and the full 16-bit range is used in the third
    // alone, which the checks at the end of the loop rely on.
    for (const Row row : {Row{5, Order::ByHarmonic, false, drawing::ValueRange::Fitted},
                          Row{12, Order::ByAmplitude, true, drawing::ValueRange::Fitted},
                          Row{160, Order::ByHarmonic, false, drawing::ValueRange::Full16Bit}}) {
        lab::SignalView view;
        view.resize(ViewSize);
        const analysis::SampleBlock& source = decomposition_->source;
        const analysis::SampleBlock rebuilt = Rebuilt(row.order, row.n);
        // The view gets its own copies of both blocks, while the expectations below are computed
        // from the local ones.
        view.SetBlocks(std::make_shared<const analysis::SampleBlock>(source),
                       std::make_shared<const analysis::SampleBlock>(rebuilt), lab_test::FixtureRate);
        view.SetShowResidual(row.residual);
        view.SetRange(row.range);
        const QImage image = view.Image().convertToFormat(QImage::Format_RGB32);
        // Read after the size, the blocks and the range are set, since the expected pixels must
        // come from the same mapping that the image was drawn with.
        const drawing::SignalMapping mapping = view.Mapping();
        const QRect area = mapping.Area();
        // Where the rebuild's sample j belongs in the image. It serves both directions of the
        // check: from sample to pixel, and from blue pixel back to the trace.
        const auto rebuiltPoint = [&](int j) { return mapping.ToPixel(j, rebuilt[j]); };

        // Blue goes over everything: every point of the rebuild is blue, and blue is nowhere else.
        for (int j = 1; j <= Stretch; ++j) {
            const QPoint p = rebuiltPoint(j);
            QVERIFY2(image.pixel(p) == drawing::RebuildColor, qPrintable(QStringLiteral("rebuild point %1").arg(j)));
        }
        for (const QPoint& p : lab_test::PixelsOf(image, area, drawing::RebuildColor))
            QVERIFY2(lab_test::CanLieOnTrace(rebuiltPoint, p.x(), p.y()),
                     qPrintable(At(p) + QStringLiteral(" n=%1").arg(row.n)));
        // The source shows wherever the rebuild does not cover it.
        int sourceSeen = 0;
        for (int j = 1; j <= Stretch; ++j) {
            const QPoint p = mapping.ToPixel(j, source[j]);
            const QRgb pixel = image.pixel(p);
            QVERIFY2(pixel == drawing::SourceColor || pixel == drawing::RebuildColor, qPrintable(At(p)));
            // The comparison adds 1 for a source-coloured pixel and 0 for one covered by the
            // rebuild.
            sourceSeen += pixel == drawing::SourceColor;
        }
        // The check in the loop would also pass if the rebuild covered every source point. Asking
        // for more than a quarter of the samples proves that the source is really drawn.
        QVERIFY(sourceSeen > Stretch / 4);
        const std::vector<QPoint> red = lab_test::PixelsOf(image, area, drawing::ResidualColor);
        // Works in both directions: red must be there when the residual is switched on, and not a
        // single red pixel may be in the plot when it is off.
        QCOMPARE(!red.empty(), row.residual);
        if (row.range == drawing::ValueRange::Full16Bit) {
            // In the full range the scale does not depend on the signal: the largest 16-bit value
            // lies on the top row of the plot and the smallest on the bottom row.
            QCOMPARE(mapping.Y(32767), area.top());
            QCOMPARE(mapping.Y(-32768), area.bottom());
        }
    }
}

void LabViewsTest::spectrumHighlightsTheHarmonicsInUse()
{
    for (const Order order : analysis::BothOrders)
        for (const int n : {1, 12, 100, 320}) {
            lab::SpectrumView view;
            view.resize(ViewSize);
            const analysis::SpectrumTables& tables = decomposition_->Tables(order);
            view.SetTables(std::shared_ptr<const analysis::SpectrumTables>(decomposition_, &tables), n,
                           lab_test::FixtureRate);
            const QImage image = view.Image().convertToFormat(QImage::Format_RGB32);
            const drawing::SpectrumMapping mapping = view.Mapping();
            // The first n entries are turned into harmonic numbers, because the bars stand by
            // harmonic. By amplitude with n = 12 these are the twelve loudest, wherever they lie;
            // by harmonic they are simply 1 to 12.
            std::set<int> inUse;
            for (int entry = 1; entry <= n; ++entry)
                inUse.insert(static_cast<int>(tables.Harmonic[static_cast<std::size_t>(entry)]));
            int checked = 0;
            for (int entry = 1; entry <= analysis::HighestHarmonic; ++entry) {
                const int harmonic = static_cast<int>(tables.Harmonic[static_cast<std::size_t>(entry)]);
                const QRect bar = mapping.BarRect(harmonic, drawing::EntryAmplitude(tables, entry));
                // A harmonic too weak to get a bar has no pixel to test and is skipped; the count
                // after the loop keeps the skipping in bounds.
                if (bar.isEmpty())
                    continue;
                const QRgb want = inUse.count(harmonic) ? drawing::HighlightColor : drawing::OtherHarmonicColor;
                // The bottom middle pixel belongs to any bar that is not empty, even one a single
                // pixel high. QRect::bottom() is the last row inside the rectangle, so the point
                // is still on the bar.
                const QPoint foot(bar.center().x(), bar.bottom());
                QVERIFY2(image.pixel(foot) == want,
                         qPrintable(QStringLiteral("harmonic %1, N = %2").arg(harmonic).arg(n)));
                ++checked;
            }
            // Without this, a mapping that returned empty rectangles would skip all the bars and
            // the test would pass with nothing checked.
            QVERIFY(checked > 100);
            // The tooltip is looked up by horizontal position. Half a pixel to the right of the
            // bar's left edge is inside the bar and clear of rounding at the border with harmonic
            // 6.
            QVERIFY(view.ToolTipAt(mapping.BarLeft(7) + 0.5).startsWith(QStringLiteral("Harmonic 7, ")));
        }
}

void LabViewsTest::errorCurveMarksN()
{
    for (const Order order : analysis::BothOrders)
        for (const int n : {3, 150, 319}) {
            lab::ErrorCurveView view;
            view.resize(ViewSize);
            view.SetSweep(std::shared_ptr<const analysis::ErrorSweep>(decomposition_, &decomposition_->sweep), n,
                          order);
            const QImage image = view.Image().convertToFormat(QImage::Format_RGB32);
            const drawing::ErrorMapping mapping = view.Mapping();
            const QRect area = mapping.Area();
            // The marker: the column of N, highlighted along most of its height.
            const int x = mapping.X(n);
            // Counts the highlighted rows in the marker's column. The curves and other drawing may
            // cover some of them, so more than half of the height is enough.
            int marked = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                marked += image.pixel(x, y) == drawing::HighlightColor;
            QVERIFY2(marked > area.height() / 2, qPrintable(QStringLiteral("N = %1: %2 rows").arg(n).arg(marked)));
            // The highlight in the whole plot area amounts to the marker's own pixels, so the
            // marker is one column wide and its colour appears nowhere else in the plot.
            QCOMPARE(lab_test::PixelsOf(image, area, drawing::HighlightColor).size(), std::size_t(marked));
            // The curve of the order in use is drawn last, so its points show in its colour.
            const QRgb curve =
                order == Order::ByAmplitude ? drawing::ByAmplitudeCurveColor : drawing::ByHarmonicCurveColor;
            // None of these is an N under test, so the points checked are not the one at the
            // marker.
            for (const int m : {1, 40, 200}) {
                const QPoint p = mapping.ToPixel(m, decomposition_->sweep.Point(order, m).rms);
                QVERIFY2(image.pixel(p) == curve, qPrintable(At(p)));
            }
            QSignalSpy picked(&view, &lab::ErrorCurveView::nPicked);
            // The click lands one N to the right of the current one, at mid-height and not on the
            // curve. It must give exactly one signal, with the N of that column.
            QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(mapping.X(n + 1), area.center().y()));
            QCOMPARE(picked.count(), 1);
            QCOMPARE(picked.first().first().toInt(), n + 1);
        }
}

void LabViewsTest::overviewBandAndKeys()
{
    lab::OverviewView view;
    view.resize(ViewSize);
    // This is 100 stretches of 640 frames, so the whole file in view leaves the band about a
    // hundredth of the width.
    constexpr std::int64_t frames = 64000;
    view.SetFile(frames, lab_test::FixtureRate);
    // The envelope is made up, with one column per frame. Each column runs from zero or below to
    // zero or above: frame 1500 gives -500 and 1500. The different periods, 1000 and 3000, keep
    // the two edges from mirroring each other.
    auto envelope = std::make_shared<std::vector<analysis::EnvelopeColumn>>(static_cast<std::size_t>(frames));
    for (std::int64_t f = 0; f < frames; ++f)
        (*envelope)[static_cast<std::size_t>(f)] = {static_cast<std::int16_t>(-(f % 1000)),
                                                    static_cast<std::int16_t>(f % 3000)};
    view.SetEnvelope(std::move(envelope));
    // The first possible start, one near the middle, and the last one at which a whole stretch
    // still fits in the file: 64000 - 640 = 63360.
    for (const std::int64_t start : {std::int64_t{0}, std::int64_t{31000}, frames - Stretch}) {
        view.SetStretch(start);
        const QImage image = view.Image().convertToFormat(QImage::Format_RGB32);
        const QRect band = view.Mapping().Band(start);
        QVERIFY(!band.isEmpty());
        // The band's colour fills it where the envelope leaves room, and nowhere else.
        const std::vector<QPoint> bandPixels = lab_test::PixelsOf(image, view.Mapping().Area(), drawing::BandColor);
        QVERIFY(!bandPixels.empty());
        // The band may be off by one pixel on either side, which leaves room for rounding of its
        // edges, but not at all in height.
        for (const QPoint& p : bandPixels)
            QVERIFY2(band.adjusted(-1, 0, 1, 0).contains(p), qPrintable(At(p)));
    }
    // Zooms about the middle of the file and then measures a band there. The mapping is asked for
    // again after the zoom, because the one used to find the position no longer holds.
    const int wideBand = [&] {
        view.ZoomAt(view.Mapping().X(frames / 2), 10);
        return view.Mapping().Band(frames / 2).width();
    }();
    // Fewer than 8000 of the 64000 frames may remain in view; a tenfold zoom leaves about 6400.
    QVERIFY(view.VisibleFrames() < frames / 8);
    QVERIFY(wideBand >= 4);

    // The keys reach the outside as requests for a relative step in frames: one frame for the
    // arrows, a whole stretch for the page keys, negative to the left.
    QSignalSpy steps(&view, &lab::OverviewView::stepRequested);
    for (const Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_PageUp, Qt::Key_PageDown})
        QTest::keyClick(&view, key);
    QCOMPARE(steps.count(), 4);
    // In the same order as the keys sent above, since the signals are compared with this list one
    // by one.
    const QList<std::int64_t> deltas{-1, 1, -Stretch, Stretch};
    for (int i = 0; i < deltas.size(); ++i)
        QCOMPARE(steps[i].first().value<std::int64_t>(), deltas[i]);
}

void LabViewsTest::modelHoldsTheCoresTables()
{
    lab::CoefficientModel model;
    // The same model is filled twice, so the second pass also shows that new tables replace the
    // old ones completely.
    for (const Order order : analysis::BothOrders) {
        const analysis::SpectrumTables& tables = decomposition_->Tables(order);
        constexpr int n = 9;
        model.SetTables(tables, lab_test::FixtureRate, n);
        QCOMPARE(model.rowCount(), analysis::HarmonicCount);
        QCOMPARE(model.columnCount(), int(lab::CoefficientModel::ColumnCount));
        for (int entry = 0; entry <= analysis::HighestHarmonic; ++entry) {
            const auto i = static_cast<std::size_t>(entry);
            // Reads the number behind the cell and not its displayed text, which is rounded and
            // depends on the locale.
            const auto value = [&](int column) {
                return model.data(model.index(entry, column), lab::CoefficientModel::ValueRole).toDouble();
            };
            QCOMPARE(value(lab::CoefficientModel::EntryColumn), double(entry));
            QCOMPARE(value(lab::CoefficientModel::HarmonicColumn), double(tables.Harmonic[i]));
            // Harmonic k makes k whole periods in 640 samples, so its frequency is k times the
            // sample rate over 640: at 8000 Hz, harmonic 1 is 12.5 Hz.
            QCOMPARE(value(lab::CoefficientModel::FrequencyColumn),
                     double(tables.Harmonic[i]) * lab_test::FixtureRate / 640);
            QCOMPARE(value(lab::CoefficientModel::CosColumn), double(tables.CosCoef[i]));
            QCOMPARE(value(lab::CoefficientModel::SinColumn), double(tables.SinCoef[i]));
            // The tables store the square of the amplitude, so the column must hold its root.
            QCOMPARE(value(lab::CoefficientModel::AmplitudeColumn), std::sqrt(double(tables.Power[i])));
            // The sine coefficient goes first, as in atan2(y, x). Swapping the two would give
            // another angle.
            QCOMPARE(value(lab::CoefficientModel::PhaseColumn),
                     analysis::Atan2Degrees(double(tables.SinCoef[i]), double(tables.CosCoef[i])));
            // An unshaded row returns an invalid variant for its background. The mean term in row
            // 0 is shaded along with entries 1 to n, so n = 9 shades ten rows.
            const bool shaded = model.data(model.index(entry, 0), Qt::BackgroundRole).isValid();
            QCOMPARE(shaded, entry <= n);
        }
    }
}

void LabViewsTest::tableSortsAndCopies()
{
    lab::CoefficientModel model;
    const analysis::SpectrumTables& tables = decomposition_->byHarmonic;
    model.SetTables(tables, lab_test::FixtureRate, 4);
    lab::CoefficientTable table(&model);
    table.resize(ViewSize);
    table.show();
    // Sorting changes the order of the rows shown. The entry number in the first cell of a copied
    // line still leads back to the row in the tables, and the checks below use it that way.
    table.sortByColumn(lab::CoefficientModel::AmplitudeColumn, Qt::DescendingOrder);
    // Shown by amplitude, largest first: the rows are the by-amplitude order's entries 1.. (entry 0
    // is the mean term, sorted in among them by its own amplitude).
    const analysis::SpectrumTables& byAmplitude = decomposition_->byAmplitude;
    // selectRow replaces the selection and the loop adds three more rows to it. The indexes come
    // from the table's own model, so they are the four top rows as shown after sorting.
    table.selectRow(0);
    for (int row = 1; row < 4; ++row)
        table.selectionModel()->select(table.model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QStringList lines = table.SelectedText().split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1 + 4);
    // The header row and the cells are those of Export Table, tab-separated (in the C locale, with its
    // point), then the note and the switch.
    const QStringList csv = QString::fromStdString(report::TablesCsv(tables, lab_test::FixtureRate)).split(u'\n');
    // Taking the header line off leaves the data rows alone in the list for the loops below.
    QCOMPARE(lines.takeFirst(), QString(csv[0]).replace(u',', u'\t') + QStringLiteral("\tnote\tswitch"));
    // Starts at infinity, so the first row passes whatever its amplitude is.
    double previous = std::numeric_limits<double>::infinity();
    for (const QString& line : lines) {
        const QStringList cells = line.split(u'\t');
        // Eight cells from the exported table, then the note and the switch.
        QCOMPARE(cells.size(), 10);
        const int entry = cells[0].toInt();
        QCOMPARE(QStringList(cells.mid(0, 8)).join(u','), csv[1 + entry]);
        QCOMPARE(cells[8], QString::fromStdString(analysis::NoteName(double(cells[2].toDouble()))));
        // No switches were given to the model, so the last cell is there but empty.
        QCOMPARE(cells[9], QString());
        const double amplitude = cells[6].toDouble();
        QCOMPARE(amplitude, std::sqrt(double(tables.Power[static_cast<std::size_t>(entry)])));
        // Equal amplitudes may follow each other, so the comparison allows for ties.
        QVERIFY(amplitude <= previous);
        previous = amplitude;
    }
    // Without the mean term, the largest rows are the first entries of the by-amplitude order.
    QStringList harmonics;
    // If the mean term is among the four rows it is dropped here, which leaves three harmonics to
    // compare instead of four. Harmonic i of this list must then be entry i + 1 of the
    // by-amplitude tables, whose entry 0 is the mean term.
    for (const QString& line : lines)
        if (line.section(u'\t', 0, 0) != QLatin1String("0"))
            harmonics << line.section(u'\t', 1, 1);
    for (int i = 0; i < harmonics.size(); ++i)
        QCOMPARE(harmonics[i].toFloat(), byAmplitude.Harmonic[static_cast<std::size_t>(i + 1)]);

    table.setFocus();
    // The standard copy shortcut must put the same text on the clipboard as SelectedText gives,
    // header included.
    QTest::keySequence(&table, QKeySequence::Copy);
    QCOMPARE(QGuiApplication::clipboard()->text(), table.SelectedText());
}

void LabViewsTest::keyboardReadsSpectrumAndErrorCurve()
{
    QWidget host;
    // The layout reparents the views to the host, which deletes them when it goes out of scope;
    // that is why they are created with plain new.
    auto* layout = new QHBoxLayout(&host);
    auto* spectrum = new lab::SpectrumView;
    auto* errors = new lab::ErrorCurveView;
    // Somewhere for the focus to go that is neither of the views, so that both can be examined
    // without it.
    auto* elsewhere = new QLineEdit;
    layout->addWidget(spectrum);
    layout->addWidget(errors);
    layout->addWidget(elsewhere);
    const analysis::SpectrumTables& tables = decomposition_->byHarmonic;
    constexpr int n = 12;
    spectrum->SetTables(std::shared_ptr<const analysis::SpectrumTables>(decomposition_, &tables), n,
                        lab_test::FixtureRate);
    errors->SetSweep(std::shared_ptr<const analysis::ErrorSweep>(decomposition_, &decomposition_->sweep), n,
                     Order::ByHarmonic);
    host.resize(ViewSize.width() * 2, ViewSize.height());
    host.show();
    host.activateWindow();
    // Keyboard focus takes effect only in an active window, so the test waits for that before
    // moving the focus.
    QVERIFY(QTest::qWaitForWindowActive(&host));
    for (QWidget* view : std::initializer_list<QWidget*>{spectrum, errors})
        QCOMPARE(view->focusPolicy(), Qt::StrongFocus);
    elsewhere->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(elsewhere->hasFocus());
    // A view without the focus draws no mark at all, although it already has data.
    QCOMPARE(MarkPixels(spectrum->Image()), std::size_t{0});

    // The spectrum: the mark starts on the loudest harmonic and follows the keys.
    spectrum->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(spectrum->hasFocus());
    const int loudest = LoudestHarmonic(tables);
    QCOMPARE(spectrum->MarkedHarmonic(), loudest);
    struct Step {
        Qt::Key key;
        int marked;
    };
    // The page keys move by ten, and the mark stops at the ends: Left on 1 stays at 1. The steps
    // build on each other, so their order matters, and the last one leaves the mark on 13 for the
    // readout below.
    for (const Step step :
         {Step{Qt::Key_Home, 1}, Step{Qt::Key_Left, 1}, Step{Qt::Key_Right, 2}, Step{Qt::Key_PageDown, 12},
          Step{Qt::Key_End, 320}, Step{Qt::Key_PageUp, 310}, Step{Qt::Key_Right, 311}, Step{Qt::Key_Home, 1},
          Step{Qt::Key_PageDown, 11}, Step{Qt::Key_Right, 12}, Step{Qt::Key_Right, 13}}) {
        QTest::keyClick(spectrum, step.key);
        QCOMPARE(spectrum->MarkedHarmonic(), step.marked);
    }
    // Harmonic 13 is the first one out of the rebuild by harmonic; its readout is the core's numbers.
    const analysis::Term term = analysis::TermOf(tables, 13, lab_test::FixtureRate);
    // The frequency and phase are shown with one decimal and the amplitude with two. At 8000 Hz
    // the frequency is 13 * 8000 / 640 = 162.5 Hz. By harmonic, the entry number equals the
    // harmonic.
    const QString readout = QStringLiteral("Harmonic 13, %1 Hz, amplitude %2, phase %3°, not in the rebuild (entry 13)")
                                .arg(QString::number(13.0 * lab_test::FixtureRate / 640, 'f', 1))
                                .arg(QString::number(term.amplitude, 'f', 2))
                                .arg(QString::number(term.phaseDeg, 'f', 1));
    QCOMPARE(spectrum->Readout(13), readout);
    QVERIFY2(AccessibleDescription(spectrum).startsWith(QStringLiteral("Marked: ") + readout),
             qPrintable(AccessibleDescription(spectrum)));
    QVERIFY(MarkPixels(spectrum->Image()) > 0);
    // The focus shows as a frame around the view.
    QCOMPARE(spectrum->grab().toImage().pixel(0, spectrum->height() / 2), lab::KeyboardMarkColor);

    // The error curve: the mark starts at the N in use; Return picks it.
    QSignalSpy picked(errors, &lab::ErrorCurveView::nPicked);
    // The real Tab key is used here instead of setFocus, which also proves that the error curve
    // follows the spectrum in the tab order.
    QTest::keyClick(spectrum, Qt::Key_Tab);
    QTRY_VERIFY(errors->hasFocus());
    QCOMPARE(errors->MarkedN(), n);
    QCOMPARE(MarkPixels(spectrum->Image()), std::size_t{0});
    QVERIFY(spectrum->grab().toImage().pixel(0, spectrum->height() / 2) != lab::KeyboardMarkColor);
    // From the N in use, 12, the steps lead to 13, 23 and 22, on to both ends, and back up to 22.
    // Right on 320 stays at 320.
    for (const Step step : {Step{Qt::Key_Right, 13}, Step{Qt::Key_PageDown, 23}, Step{Qt::Key_Left, 22},
                            Step{Qt::Key_End, 320}, Step{Qt::Key_Right, 320}, Step{Qt::Key_Home, 1},
                            Step{Qt::Key_PageDown, 11}, Step{Qt::Key_PageDown, 21}, Step{Qt::Key_Right, 22}}) {
        QTest::keyClick(errors, step.key);
        QCOMPARE(errors->MarkedN(), step.marked);
    }
    // Moving the mark only reads the curve; N changes on Return and not before, so browsing with
    // the keys emits nothing.
    QCOMPARE(picked.count(), 0);
    QTest::keyClick(errors, Qt::Key_Return);
    QCOMPARE(picked.count(), 1);
    QCOMPARE(picked.first().first().toInt(), 22);
    const QString errorReadout =
        QStringLiteral("N = 22: RMS error by harmonic %1, by amplitude %2")
            .arg(QString::number(decomposition_->sweep.Point(Order::ByHarmonic, 22).rms, 'f', 1))
            .arg(QString::number(decomposition_->sweep.Point(Order::ByAmplitude, 22).rms, 'f', 1));
    QCOMPARE(errors->Readout(22), errorReadout);
    QVERIFY2(AccessibleDescription(errors).startsWith(QStringLiteral("Marked: ") + errorReadout),
             qPrintable(AccessibleDescription(errors)));
    // The dashed mark stands in the column of the marked N.
    const QImage image = errors->Image().convertToFormat(QImage::Format_RGB32);
    const QRect area = errors->Mapping().Area();
    int marked = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        marked += image.pixel(errors->Mapping().X(22), y) == lab::KeyboardMarkColor;
    // The mark is dashed, so only part of its column has the colour; a quarter of the height is
    // asked for, where the solid marker of N must fill more than half.
    QVERIFY2(marked > area.height() / 4, qPrintable(QString::number(marked)));

    elsewhere->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(elsewhere->hasFocus());
    QCOMPARE(MarkPixels(errors->Image()), std::size_t{0});
    // Without the focus the description goes back to the general one, so a screen reader hears no
    // stale mark.
    QVERIFY(!AccessibleDescription(errors).startsWith(QStringLiteral("Marked")));
}

void LabViewsTest::viewsDescribeWhatTheyShow()
{
    const analysis::SpectrumTables& tables = decomposition_->byAmplitude;
    lab::SpectrumView spectrum;
    spectrum.resize(ViewSize);
    spectrum.SetTables(std::shared_ptr<const analysis::SpectrumTables>(decomposition_, &tables), 3,
                       lab_test::FixtureRate);
    // By amplitude, the harmonics in use are the three loudest, named in order; the loudest is read out.
    const QString inUse = QStringLiteral("The N = 3 harmonics in the rebuild: %1, %2, %3.")
                              .arg(tables.Harmonic[1])
                              .arg(tables.Harmonic[2])
                              .arg(tables.Harmonic[3]);
    QVERIFY2(spectrum.accessibleDescription().contains(inUse), qPrintable(spectrum.accessibleDescription()));
    QVERIFY(spectrum.accessibleDescription().contains(QStringLiteral("Loudest: ") +
                                                      spectrum.Readout(LoudestHarmonic(tables))));
    spectrum.SetTables(std::shared_ptr<const analysis::SpectrumTables>(decomposition_, &tables), 40,
                       lab_test::FixtureRate);
    // The description names the first twelve harmonics and counts the rest: 40 - 12 = 28.
    QVERIFY2(spectrum.accessibleDescription().contains(QLatin1String(" and 28 more")),
             qPrintable(spectrum.accessibleDescription()));
    // Under switches only the harmonics in use are named and counted: with a solo, whatever N is.
    analysis::Switches switches;
    const int loudest = static_cast<int>(tables.Harmonic[1]);
    const int second = static_cast<int>(tables.Harmonic[2]);
    switches.soloed.set(static_cast<std::size_t>(std::min(loudest, second)));
    switches.soloed.set(static_cast<std::size_t>(std::max(loudest, second)));
    spectrum.SetTables(std::shared_ptr<const analysis::SpectrumTables>(decomposition_, &tables), 13,
                       lab_test::FixtureRate, switches);
    QVERIFY2(spectrum.accessibleDescription().contains(QStringLiteral("In the rebuild under the switches: %1, %2.")
                                                           .arg(std::min(loudest, second))
                                                           .arg(std::max(loudest, second))),
             qPrintable(spectrum.accessibleDescription()));
    // The third loudest lies within N = 13, yet it is out of the rebuild because it is not soloed:
    // a solo takes precedence over N.
    QVERIFY2(spectrum.Readout(static_cast<int>(tables.Harmonic[3])).contains(QLatin1String("not in the rebuild")),
             qPrintable(spectrum.Readout(static_cast<int>(tables.Harmonic[3]))));
    // The loudest is now both soloed and muted, and the mute wins. The text looked for ends in ".
    // Loudest", which shows that the other harmonic is the last one named.
    switches.muted.set(static_cast<std::size_t>(loudest));
    spectrum.SetTables(std::shared_ptr<const analysis::SpectrumTables>(decomposition_, &tables), 13,
                       lab_test::FixtureRate, switches);
    QVERIFY2(spectrum.accessibleDescription().contains(
                 QStringLiteral("In the rebuild under the switches: %1. Loudest").arg(second)),
             qPrintable(spectrum.accessibleDescription()));
    QVERIFY2(spectrum.Readout(loudest).contains(QLatin1String("not in the rebuild")),
             qPrintable(spectrum.Readout(loudest)));

    lab::SignalView signal;
    signal.resize(ViewSize);
    const analysis::SampleBlock& source = decomposition_->source;
    const analysis::SampleBlock rebuilt = Rebuilt(Order::ByHarmonic, 5);
    signal.SetBlocks(std::make_shared<const analysis::SampleBlock>(source),
                     std::make_shared<const analysis::SampleBlock>(rebuilt), lab_test::FixtureRate);
    const auto [low, high] = std::minmax_element(source.begin(), source.end());
    // The largest difference between source and rebuild regardless of its sign, computed here
    // independently of the view.
    int largest = 0;
    for (int j = 1; j <= Stretch; ++j)
        largest = std::max(largest, std::abs(source[j] - rebuilt[j]));
    QVERIFY2(signal.accessibleDescription().contains(
                 QStringLiteral("run from %1 to %2; the rebuild is off by %3 at most")
                     .arg(QLocale().toString(*low), QLocale().toString(*high), QLocale().toString(largest))),
             qPrintable(signal.accessibleDescription()));

    lab::ErrorCurveView errors;
    errors.resize(ViewSize);
    errors.SetSweep(std::shared_ptr<const analysis::ErrorSweep>(decomposition_, &decomposition_->sweep), 7,
                    Order::ByAmplitude);
    QVERIFY(errors.accessibleDescription().contains(QStringLiteral("In use: ") + errors.Readout(7)));

    lab::OverviewView overview;
    overview.resize(ViewSize);
    overview.SetFile(64000, lab_test::FixtureRate);
    // At 8000 Hz the 64000 frames last 8 s and frame 1600 is at 0.2 s. The last frame is included
    // in the stretch: 1600 + 640 - 1 = 2239.
    overview.SetStretch(1600);
    QVERIFY2(overview.accessibleDescription().contains(
                 QStringLiteral("%1 s, with the stretch marked: frames %2 to %3, from %4 s")
                     .arg(QLocale().toString(8.0, 'f', 3), QLocale().toString(1600), QLocale().toString(2239),
                          QLocale().toString(0.2, 'f', 3))),
             qPrintable(overview.accessibleDescription()));
}

void LabViewsTest::tableExplainsItselfAndFitsItsColumns()
{
    lab::CoefficientModel model;
    model.SetTables(decomposition_->byHarmonic, lab_test::FixtureRate, 7);
    lab::CoefficientTable table(&model);
    // With cell-to-cell tabbing off, Tab leaves the table for the next widget and does not trap a
    // keyboard user in over three hundred rows.
    QVERIFY(!table.tabKeyNavigation());
    QVERIFY2(table.accessibleDescription().contains(QLatin1String("entries 1 to 7 (shaded) make the rebuild")),
             qPrintable(table.accessibleDescription()));
    // N is changed in the model after the table was built, so the table must refresh its
    // description when the model changes.
    model.SetN(9);
    QVERIFY(table.accessibleDescription().contains(QLatin1String("entries 1 to 9")));
    for (int column = 0; column < lab::CoefficientModel::ColumnCount; ++column)
        QVERIFY(model.headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString().size() > 20);
    QVERIFY(model.headerData(lab::CoefficientModel::CosColumn, Qt::Horizontal, Qt::ToolTipRole)
                .toString()
                .contains(QLatin1String("twice the mean")));
    QVERIFY(model.headerData(lab::CoefficientModel::EntryColumn, Qt::Horizontal, Qt::ToolTipRole)
                .toString()
                .contains(QLatin1String("mean term")));

    // Every number of the file at hand fits its column, in either language, and
    // the table's full width shows every column.
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::Russian, QLocale::Russia)}) {
        QLocale::setDefault(locale);
        // A new table is built for each locale, after the default has been set, since column
        // widths depend on how the numbers are written in it.
        lab::CoefficientTable fitted(&model);
        for (int row = 0; row < model.rowCount(); ++row)
            for (int column = 0; column < lab::CoefficientModel::ColumnCount; ++column) {
                const QString text = model.data(model.index(row, column)).toString();
                // The comparison is strict: the text has to be narrower than its column.
                QVERIFY2(fitted.fontMetrics().horizontalAdvance(text) < fitted.columnWidth(column), qPrintable(text));
            }
        fitted.resize(fitted.FullWidth(), ViewSize.height());
        fitted.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fitted));
        const int last = lab::CoefficientModel::ColumnCount - 1;
        // The right edge of the last column must lie within the viewport, which is what remains of
        // the widget after its frame, headers and scroll bar.
        QVERIFY2(fitted.columnViewportPosition(last) + fitted.columnWidth(last) <= fitted.viewport()->width(),
                 qPrintable(QStringLiteral("%1 + %2 > %3")
                                .arg(fitted.columnViewportPosition(last))
                                .arg(fitted.columnWidth(last))
                                .arg(fitted.viewport()->width())));
    }
    QLocale::setDefault(QLocale::c());
}

void LabViewsTest::numbersFollowTheLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("point");
    QTest::addColumn<QString>("group");
    // The C locale is expected to write numbers without grouping, and an empty group stands for
    // that in the test. The Russian row uses a no-break space, so a plain space in the text would
    // not match.
    QTest::newRow("C") << QLocale::c() << QStringLiteral(".") << QString();
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << QStringLiteral(".")
                             << QStringLiteral(",");
    QTest::newRow("Russian") << QLocale(QLocale::Russian, QLocale::Russia) << QStringLiteral(",")
                             << QStringLiteral("\u00a0");
}

// One rule on screen (the locale's separators in every column and the status
// line), and full precision with the locale's decimal separator and no
// grouping on the clipboard.
void LabViewsTest::numbersFollowTheLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, point);
    QFETCH(QString, group);
    QLocale::setDefault(locale);
    // Restores the default locale on any way out, including the early return of a failed check, so
    // later rows and tests do not run in the wrong locale.
    const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });
    lab::CoefficientModel model;
    model.SetTables(decomposition_->byAmplitude, lab_test::FixtureRate, 5);
    // Entry 1 by amplitude: the loudest sinusoid, over a thousand in amplitude and coefficients.
    constexpr int row = 1;
    // Grouping shows only from a thousand up. With a smaller amplitude, the checks on separators
    // would have nothing to find.
    QVERIFY(model.Row(row).amplitude > 1000.0);
    // Decimals expected in each numeric column, in column order up to the phase.
    const QList<int> decimals{0, 0, 1, 3, 3, 3, 2};
    // The numbers' columns; the note and the switch are words.
    for (int column = 0; column <= lab::CoefficientModel::PhaseColumn; ++column) {
        const QString text = model.data(model.index(row, column)).toString();
        const double value = model.data(model.index(row, column), lab::CoefficientModel::ValueRole).toDouble();
        bool ok = false;
        const double shown = locale.toDouble(text, &ok);
        QVERIFY2(ok, qPrintable(text));
        // The shown number may differ from the stored one by half a unit in its last place, which
        // is the rounding error: 0.0005 with three decimals.
        QVERIFY2(std::abs(shown - value) <= 0.5 * std::pow(10.0, -decimals[column]), qPrintable(text));
        // Everything after the decimal separator. A whole number has none, which gives an empty
        // string and matches the zero in the list.
        const QString decimalPart = text.section(point, 1);
        QCOMPARE(decimalPart.size(), decimals[column]);
        if (!group.isEmpty() && std::abs(value) >= 1000.0)
            QVERIFY2(text.contains(group), qPrintable(text));
        if (group.isEmpty() || std::abs(value) < 1000.0)
            QVERIFY2(!text.contains(locale.groupSeparator()), qPrintable(text));
    }
    // The status line: the same separators.
    // N = 1 by harmonic leaves out the loudest sinusoid: an error over a thousand.
    const analysis::SweepPoint& at = decomposition_->sweep.Point(Order::ByHarmonic, 1);
    QVERIFY(at.rms > 1000.0);
    const QString summary = lab::SummaryLine(1, Order::ByHarmonic, at);
    // Cuts the number out between its label and the next comma followed by a space. A Russian
    // decimal comma is followed by a digit, so it does not end the number early.
    const QString rms = summary.section(QStringLiteral("RMS error "), 1).section(QStringLiteral(", "), 0, 0);
    QCOMPARE(rms.section(point, 1).size(), 1);
    // The line shows one decimal, so the parsed number is compared with the error rounded to
    // tenths: 1234.56 would have to read as 1234.6.
    QCOMPARE(locale.toDouble(rms), std::round(at.rms * 10) / 10);
    // An empty string is contained in any text, so a phrase that cannot occur in a number takes
    // its place. Both sides are then false for the C locale and true for the others.
    QCOMPARE(rms.contains(group.isEmpty() ? QStringLiteral("no group") : group), !group.isEmpty());
    // The clipboard: every number as stored, with the locale's decimal separator and no grouping, read
    // back exactly in the locale as a spreadsheet there reads it; the note and the switch after them.
    const QStringList cells = model.RowText(row).split(u'\t');
    QCOMPARE(cells.size(), 10);
    bool ok = false;
    QCOMPARE(locale.toDouble(cells[6], &ok), model.Row(row).amplitude);
    QVERIFY2(ok, qPrintable(cells[6]));
    // Read back as a float, the type in which the coefficient is stored, so the comparison is made
    // in its own precision.
    QCOMPARE(locale.toFloat(cells[3], &ok), model.Row(row).cos);
    QVERIFY2(ok, qPrintable(cells[3]));
    QVERIFY2(cells[6].contains(point), qPrintable(cells[6]));
    QCOMPARE(cells[8], model.data(model.index(row, lab::CoefficientModel::NoteColumn)).toString());
    if (!group.isEmpty())
        QVERIFY2(!model.RowText(row).contains(group), qPrintable(model.RowText(row)));
}

void LabViewsTest::guideExplainsInBothLanguages()
{
    {
        // The first dialog is gone before the translator is installed, so the English text and the
        // Russian one come from separate dialogs.
        lab::GuideDialog guide;
        QVERIFY(guide.Browser()->toPlainText().size() > 1000);
        const QString text = guide.Browser()->toPlainText();
        for (const char* term : {"periodic 640-sample series", "Harmonic", "mean term", "twice the mean", "order",
                                 "entry", "RMS error", "Overview", "Signal", "Spectrum", "Error curve", "Coefficients"})
            QVERIFY2(text.contains(QLatin1String(term)), term);
    }
    // The pictures: the rebuild (blue) over the stretch, and orange bars for the harmonics in use.
    QVERIFY(!lab_test::PixelsOf(lab::GuideSignalPicture(), lab::GuideSignalPicture().rect(), drawing::RebuildColor)
                 .empty());
    QVERIFY(
        !lab_test::PixelsOf(lab::GuideSpectrumPicture(), lab::GuideSpectrumPicture().rect(), drawing::HighlightColor)
             .empty());

    QTranslator russian;
    QVERIFY(russian.load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("harmonics-lab"),
                         QStringLiteral("_"), QStringLiteral(":/i18n")));
    // The translator is installed just while the dialog is built. The Russian text must therefore
    // be taken over during construction and stay after the removal, and the tests that follow see
    // English again.
    QCoreApplication::installTranslator(&russian);
    lab::GuideDialog guide;
    QCoreApplication::removeTranslator(&russian);
    const QString text = guide.Browser()->toPlainText();
    // The Russian terms are UTF-8 literals and are converted as such; reading them as Latin-1, as
    // the English ones are above, would garble them.
    for (const char* term : {"Периодический ряд из 640 отсчётов", "Гармоника", "Среднее", "удвоенное среднее",
                             "порядок", "элемент", "СКО", "Обзор", "Спектр", "Кривая ошибки", "Коэффициенты"})
        QVERIFY2(text.contains(QString::fromUtf8(term)), term);
}

void LabViewsTest::exportNamesCarryTheState_data()
{
    QTest::addColumn<QString>("sound");
    QTest::addColumn<qint64>("start");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("n");
    // The order travels through the data table as an int and is cast back in the test.
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("name");
    // The folder and the last suffix are dropped, so "song.take2.flac" keeps "song.take2". The
    // first channel adds nothing to the name, while the rows below expect "mix" and "ch2" for the
    // others.
    QTest::newRow("first channel") << "/music/song.take2.flac" << qint64{700} << 1 << 25 << int(Order::ByAmplitude)
                                   << "png"
                                   << "song.take2-700-n25-amplitude.png";
    QTest::newRow("mix") << "song.wav" << qint64{0} << int(audio::MixChannel) << 12 << int(Order::ByHarmonic) << "csv"
                         << "song-0-mix-n12-harmonic.csv";
    QTest::newRow("second channel") << "a/b.wav" << qint64{123456789} << 2 << 320 << int(Order::ByHarmonic) << "wav"
                                    << "b-123456789-ch2-n320-harmonic.wav";
}

void LabViewsTest::exportNamesCarryTheState()
{
    QFETCH(QString, sound);
    QFETCH(qint64, start);
    QFETCH(int, channel);
    QFETCH(int, n);
    QFETCH(int, order);
    QFETCH(QString, suffix);
    QFETCH(QString, name);
    QCOMPARE(lab::SuggestedExportName(sound, start, channel, n, static_cast<Order>(order), suffix), name);
}

// The reader's reason ends as it may (libsndfile's often with a full stop): the line has one.
void LabViewsTest::unreadableMessageHasOneFullStop_data()
{
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("message");
    // The full stop belongs to this part, so each expected message is the reason stripped of its
    // own ending with one full stop put back.
    const QString after = QStringLiteral(". What follows is marked unreadable.");
    QTest::newRow("no full stop") << "cut.flac: only 5 of its 9 frames could be read"
                                  << "cut.flac: only 5 of its 9 frames could be read" + after;
    QTest::newRow("a full stop") << "cut.flac: Internal error."
                                 << "cut.flac: Internal error" + after;
    QTest::newRow("a full stop and a space") << "cut.flac: Internal error. "
                                             << "cut.flac: Internal error" + after;
    // All the dots at the end go, not just one, or the line would show the remaining two and then
    // its own.
    QTest::newRow("an ellipsis") << "cut.flac: failed..."
                                 << "cut.flac: failed" + after;
    // Other punctuation at the end is part of the reason and stays.
    QTest::newRow("another mark") << "cut.flac: failed (code 3)"
                                  << "cut.flac: failed (code 3)" + after;
}

void LabViewsTest::unreadableMessageHasOneFullStop()
{
    QFETCH(QString, reason);
    QFETCH(QString, message);
    QCOMPARE(lab::UnreadableMessage(reason), message);
}

// Supplies main with an application object, which the widgets, the clipboard and the translator
// need. The moc output is included after the class because it is declared in this source file and
// not in a header.
QTEST_MAIN(LabViewsTest)
#include "tst_lab_views.moc"
