// Each view's image, offscreen, for a stretch of the fixture: the traces and
// bars lie where the core's numbers and the drawing's mappings put them, and
// the coefficient model holds the core's tables.

#include <memory>
#include <set>

#include <QClipboard>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "analysis/decomposition.h"
#include "audio/sound_file.h"
#include "drawing/style.h"
#include "lab/coefficient_model.h"
#include "lab/coefficient_table.h"
#include "lab/error_curve_view.h"
#include "lab/overview_view.h"
#include "lab/signal_view.h"
#include "lab/spectrum_view.h"
#include "lab_test_support.h"

using analysis::Order;

namespace {

constexpr QSize ViewSize{900, 420};
constexpr int Stretch = analysis::SampleCount;

QString At(const QPoint& p)
{
    return QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y());
}

}  // namespace

class LabViewsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void signalTracesLieWhereTheCoreSays();
    void spectrumHighlightsTheHarmonicsInUse();
    void errorCurveMarksN();
    void overviewBandAndKeys();
    void modelHoldsTheCoresTables();
    void tableSortsAndCopies();

private:
    analysis::SampleBlock Rebuilt(Order order, int n) const
    {
        analysis::SampleBlock block;
        decomposition_->sweep.Rebuilt(order, n, block);
        return block;
    }

    QTemporaryDir dir_;
    std::unique_ptr<analysis::Decomposition> decomposition_ = std::make_unique<analysis::Decomposition>();
};

void LabViewsTest::initTestCase()
{
    const QString fixture = dir_.filePath(QStringLiteral("fixture.wav"));
    QVERIFY(lab_test::WriteFixture(fixture));
    audio::Selection selection;
    selection.start = 1234;
    analysis::Decompose(audio::ReadSelection(fixture.toStdString(), selection), *decomposition_);
}

void LabViewsTest::signalTracesLieWhereTheCoreSays()
{
    struct Row {
        int n;
        Order order;
        bool residual;
        drawing::ValueRange range;
    };
    for (const Row row : {Row{5, Order::ByHarmonic, false, drawing::ValueRange::Fitted},
                          Row{12, Order::ByAmplitude, true, drawing::ValueRange::Fitted},
                          Row{160, Order::ByHarmonic, false, drawing::ValueRange::Full16Bit}}) {
        lab::SignalView view;
        view.resize(ViewSize);
        const analysis::SampleBlock& source = decomposition_->source;
        const analysis::SampleBlock rebuilt = Rebuilt(row.order, row.n);
        view.SetBlocks(source, rebuilt, lab_test::FixtureRate);
        view.SetShowResidual(row.residual);
        view.SetRange(row.range);
        const QImage image = view.Image().convertToFormat(QImage::Format_RGB32);
        const drawing::SignalMapping mapping = view.Mapping();
        const QRect area = mapping.Area();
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
            sourceSeen += pixel == drawing::SourceColor;
        }
        QVERIFY(sourceSeen > Stretch / 4);
        const std::vector<QPoint> red = lab_test::PixelsOf(image, area, drawing::ResidualColor);
        QCOMPARE(!red.empty(), row.residual);
        if (row.range == drawing::ValueRange::Full16Bit) {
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
            view.SetTables(tables, n, lab_test::FixtureRate);
            const QImage image = view.Image().convertToFormat(QImage::Format_RGB32);
            const drawing::SpectrumMapping mapping = view.Mapping();
            std::set<int> inUse;
            for (int entry = 1; entry <= n; ++entry)
                inUse.insert(static_cast<int>(tables.Harmonic[static_cast<std::size_t>(entry)]));
            int checked = 0;
            for (int entry = 1; entry <= analysis::HighestHarmonic; ++entry) {
                const int harmonic = static_cast<int>(tables.Harmonic[static_cast<std::size_t>(entry)]);
                const QRect bar = mapping.BarRect(harmonic, drawing::EntryAmplitude(tables, entry));
                if (bar.isEmpty())
                    continue;
                const QRgb want = inUse.count(harmonic) ? drawing::HighlightColor : drawing::OtherHarmonicColor;
                const QPoint foot(bar.center().x(), bar.bottom());
                QVERIFY2(image.pixel(foot) == want,
                         qPrintable(QStringLiteral("harmonic %1, N = %2").arg(harmonic).arg(n)));
                ++checked;
            }
            QVERIFY(checked > 100);
            QVERIFY(view.ToolTipAt(mapping.BarLeft(7) + 0.5).startsWith(QStringLiteral("Harmonic 7, ")));
        }
}

void LabViewsTest::errorCurveMarksN()
{
    for (const Order order : analysis::BothOrders)
        for (const int n : {3, 150, 319}) {
            lab::ErrorCurveView view;
            view.resize(ViewSize);
            view.SetSweep(decomposition_->sweep, n, order);
            const QImage image = view.Image().convertToFormat(QImage::Format_RGB32);
            const drawing::ErrorMapping mapping = view.Mapping();
            const QRect area = mapping.Area();
            // The marker: the column of N, highlighted along most of its height.
            const int x = mapping.X(n);
            int marked = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                marked += image.pixel(x, y) == drawing::HighlightColor;
            QVERIFY2(marked > area.height() / 2, qPrintable(QStringLiteral("N = %1: %2 rows").arg(n).arg(marked)));
            QCOMPARE(lab_test::PixelsOf(image, area, drawing::HighlightColor).size(), std::size_t(marked));
            // The curve of the order in use is drawn last, so its points show in its colour.
            const QRgb curve =
                order == Order::ByAmplitude ? drawing::ByAmplitudeCurveColor : drawing::ByHarmonicCurveColor;
            for (const int m : {1, 40, 200}) {
                const QPoint p = mapping.ToPixel(m, decomposition_->sweep.Point(order, m).rms);
                QVERIFY2(image.pixel(p) == curve, qPrintable(At(p)));
            }
            QSignalSpy picked(&view, &lab::ErrorCurveView::nPicked);
            QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(mapping.X(n + 1), area.center().y()));
            QCOMPARE(picked.count(), 1);
            QCOMPARE(picked.first().first().toInt(), n + 1);
        }
}

void LabViewsTest::overviewBandAndKeys()
{
    lab::OverviewView view;
    view.resize(ViewSize);
    constexpr std::int64_t frames = 64000;
    view.SetFile(frames, lab_test::FixtureRate);
    auto envelope = std::make_shared<std::vector<audio::EnvelopeColumn>>(static_cast<std::size_t>(frames));
    for (std::int64_t f = 0; f < frames; ++f)
        (*envelope)[static_cast<std::size_t>(f)] = {static_cast<std::int16_t>(-(f % 1000)),
                                                    static_cast<std::int16_t>(f % 3000)};
    view.SetEnvelope(std::move(envelope));
    for (const std::int64_t start : {std::int64_t{0}, std::int64_t{31000}, frames - Stretch}) {
        view.SetStretch(start);
        const QImage image = view.Image().convertToFormat(QImage::Format_RGB32);
        const QRect band = view.Mapping().Band(start);
        QVERIFY(!band.isEmpty());
        // The band's colour fills it where the envelope leaves room, and nowhere else.
        const std::vector<QPoint> bandPixels = lab_test::PixelsOf(image, view.Mapping().Area(), drawing::BandColor);
        QVERIFY(!bandPixels.empty());
        for (const QPoint& p : bandPixels)
            QVERIFY2(band.adjusted(-1, 0, 1, 0).contains(p), qPrintable(At(p)));
    }
    const int wideBand = [&] {
        view.ZoomAt(view.Mapping().X(frames / 2), 10);
        return view.Mapping().Band(frames / 2).width();
    }();
    QVERIFY(view.VisibleFrames() < frames / 8);
    QVERIFY(wideBand >= 4);

    QSignalSpy steps(&view, &lab::OverviewView::stepRequested);
    for (const Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_PageUp, Qt::Key_PageDown})
        QTest::keyClick(&view, key);
    QCOMPARE(steps.count(), 4);
    const QList<std::int64_t> deltas{-1, 1, -Stretch, Stretch};
    for (int i = 0; i < deltas.size(); ++i)
        QCOMPARE(steps[i].first().value<std::int64_t>(), deltas[i]);
}

void LabViewsTest::modelHoldsTheCoresTables()
{
    lab::CoefficientModel model;
    for (const Order order : analysis::BothOrders) {
        const analysis::SpectrumTables& tables = decomposition_->Tables(order);
        constexpr int n = 9;
        model.SetTables(tables, lab_test::FixtureRate, n);
        QCOMPARE(model.rowCount(), analysis::HarmonicCount);
        QCOMPARE(model.columnCount(), int(lab::CoefficientModel::ColumnCount));
        for (int entry = 0; entry <= analysis::HighestHarmonic; ++entry) {
            const auto i = static_cast<std::size_t>(entry);
            const auto value = [&](int column) {
                return model.data(model.index(entry, column), lab::CoefficientModel::ValueRole).toDouble();
            };
            QCOMPARE(value(lab::CoefficientModel::EntryColumn), double(entry));
            QCOMPARE(value(lab::CoefficientModel::HarmonicColumn), double(tables.Harmonic[i]));
            QCOMPARE(value(lab::CoefficientModel::FrequencyColumn),
                     double(tables.Harmonic[i]) * lab_test::FixtureRate / 640);
            QCOMPARE(value(lab::CoefficientModel::CosColumn), double(tables.CosCoef[i]));
            QCOMPARE(value(lab::CoefficientModel::SinColumn), double(tables.SinCoef[i]));
            QCOMPARE(value(lab::CoefficientModel::AmplitudeColumn), std::sqrt(double(tables.Power[i])));
            QCOMPARE(value(lab::CoefficientModel::PhaseColumn),
                     std::atan2(double(tables.SinCoef[i]), double(tables.CosCoef[i])) * 180.0 / std::numbers::pi);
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
    table.sortByColumn(lab::CoefficientModel::AmplitudeColumn, Qt::DescendingOrder);
    // Shown by amplitude, largest first: the rows are the by-amplitude order's entries 1.. (entry 0
    // is the mean term, sorted in among them by its own amplitude).
    const analysis::SpectrumTables& byAmplitude = decomposition_->byAmplitude;
    table.selectRow(0);
    for (int row = 1; row < 4; ++row)
        table.selectionModel()->select(table.model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const QStringList lines = table.SelectedText().split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 4);
    double previous = std::numeric_limits<double>::infinity();
    for (const QString& line : lines) {
        const QStringList cells = line.split(u'\t');
        QCOMPARE(cells.size(), int(lab::CoefficientModel::ColumnCount));
        const int entry = cells[0].toInt();
        QCOMPARE(cells[1].toFloat(), tables.Harmonic[static_cast<std::size_t>(entry)]);
        QCOMPARE(cells[3].toFloat(), tables.CosCoef[static_cast<std::size_t>(entry)]);
        QCOMPARE(cells[4].toFloat(), tables.SinCoef[static_cast<std::size_t>(entry)]);
        const double amplitude = cells[5].toDouble();
        QCOMPARE(amplitude, std::sqrt(double(tables.Power[static_cast<std::size_t>(entry)])));
        QVERIFY(amplitude <= previous);
        previous = amplitude;
    }
    // Without the mean term, the largest rows are the first entries of the by-amplitude order.
    QStringList harmonics;
    for (const QString& line : lines)
        if (line.section(u'\t', 0, 0) != QLatin1String("0"))
            harmonics << line.section(u'\t', 1, 1);
    for (int i = 0; i < harmonics.size(); ++i)
        QCOMPARE(harmonics[i].toFloat(), byAmplitude.Harmonic[static_cast<std::size_t>(i + 1)]);

    table.setFocus();
    QTest::keySequence(&table, QKeySequence::Copy);
    QCOMPARE(QGuiApplication::clipboard()->text(), table.SelectedText());
}

QTEST_MAIN(LabViewsTest)
#include "tst_lab_views.moc"
