// The plots painted into images: every trace point, bar and marker must be on
// the pixel its mapping names, in its exact colour, for the core's numbers.
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QTemporaryDir>

#include "analysis/analysis.h"
#include "analysis/decomposition.h"
#include "drawing/axes.h"
#include "drawing/error_plot.h"
#include "drawing/figure.h"
#include "drawing/overview_plot.h"
#include "drawing/signal_plot.h"
#include "drawing/spectrum_plot.h"

namespace {

using analysis::HighestHarmonic;
using analysis::Order;
using analysis::SampleBlock;
using analysis::SampleCount;

// Harmonics 3, 10 and 50 at falling amplitudes and a small ripple, so the
// amplitude order starts 3, 10, 50 and every bar has some height.
SampleBlock TestBlock(int offset = 0)
{
    // The ripple runs from -99 to 99: at j = 1, 37 % 23 is 14, less 11 is 3, times 9 is 27. With
    // the three amplitudes the sum stays within 15099 of the offset, so an offset of up to about
    // 17000 still fits 16 bits.
    SampleBlock block;
    for (int j = 1; j <= SampleCount; ++j) {
        const double t = 2.0 * std::numbers::pi * j / SampleCount;
        const double v = 8000.0 * std::cos(3 * t) + 5000.0 * std::sin(10 * t) + 2000.0 * std::cos(50 * t + 1.0) +
                         ((j * 37) % 23 - 11) * 9.0 + offset;
        block[j] = static_cast<std::int16_t>(std::lround(v));
    }
    return block;
}

// The result is shared because the plots take it together with a pointer to a table or sweep
// inside it, and that pointer is good only while the decomposition lives.
std::shared_ptr<analysis::Decomposition> Decomposed(const SampleBlock& block)
{
    auto parts = std::make_shared<analysis::Decomposition>();
    analysis::Decompose(block, *parts);
    return parts;
}

// A new QImage holds undefined pixels, so it is filled before anything is painted or two canvases
// are compared.
QImage Canvas(const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// The painters take different plot types, hence the template. A mapping used to read the image
// must be made from the same plot and the same rect as given here.
template <typename Plot, typename PaintFn>
QImage Painted(const QSize& size, const QRectF& rect, const Plot& plot, PaintFn paint)
{
    QImage image = Canvas(size);
    QPainter painter(&image);
    paint(painter, rect, plot);
    return image;
}

// Masking drops the alpha byte, so 0xffff8000 and 0x00ff8000 compare as the same colour. Expected
// colours go through Rgb for the same reason.
QRgb At(const QImage& image, const QPoint& p)
{
    return image.pixel(p) & 0xffffffu;
}
QRgb Rgb(QRgb color)
{
    return color & 0xffffffu;
}

// The image is the whole canvas and rect is the plot's place on it. In the third frame the plot
// ends at x = 1640 of 1700 and y = 670 of 700, so a painter that ignores the origin misses its
// pixels.
struct Frame {
    QSize image;
    QRectF rect;
    drawing::PlotStyle style;
};

// A view-sized plot, a plot one pixel per sample wide, and a slide-sized one
// off the origin with wider lines.
const Frame Frames[] = {
    {{500, 300}, {0, 0, 500, 300}, {11, 1}},
    {{760, 420}, {0, 0, 760, 420}, {12, 1}},
    {{1700, 700}, {40, 30, 1600, 640}, {20, 2}},
};

class SignalTest : public ::testing::TestWithParam<Frame> {};

// Reads every sample back from the picture at the pixel the mapping gives, first with the source
// alone and then with a rebuild added, for both value ranges and both rates.
TEST_P(SignalTest, TracesAreOnTheirPixels)
{
    const Frame frame = GetParam();
    const auto sourceBlock = std::make_shared<const SampleBlock>(TestBlock());
    const SampleBlock& source = *sourceBlock;
    const auto parts = Decomposed(source);
    const auto rebuiltBlock = std::make_shared<SampleBlock>();
    const SampleBlock& rebuilt = *rebuiltBlock;
    // Two entries by amplitude are harmonics 3 and 10, so the rebuild lacks harmonic 50 and the
    // ripple and its trace departs from the source.
    parts->sweep.Rebuilt(Order::ByAmplitude, 2, *rebuiltBlock);

    for (const drawing::ValueRange range : {drawing::ValueRange::Fitted, drawing::ValueRange::Full16Bit}) {
        for (const int rate : {0, 44100}) {
            drawing::SignalPlot plot{sourceBlock, nullptr, false, range, rate, frame.style};
            const drawing::SignalMapping alone = drawing::MapSignal(plot, frame.rect);
            const QImage sourceOnly = Painted(frame.image, frame.rect, plot, drawing::PaintSignal);
            plot.rebuilt = rebuiltBlock;
            // The plot has changed, so it is mapped again: a fitted range can move with the traces
            // shown, and the earlier mapping would then name the wrong rows.
            const drawing::SignalMapping mapping = drawing::MapSignal(plot, frame.rect);
            const QImage both = Painted(frame.image, frame.rect, plot, drawing::PaintSignal);
            for (int j = 1; j <= SampleCount; ++j) {
                ASSERT_TRUE(mapping.Area().contains(mapping.ToPixel(j, rebuilt[j])));
                ASSERT_EQ(At(sourceOnly, alone.ToPixel(j, source[j])), Rgb(drawing::SourceColor)) << "position " << j;
                // Only the rebuild is looked for here. Where the traces cross, a pixel holds one
                // colour, and this asks for the rebuild's, so it has to be painted over the
                // source.
                ASSERT_EQ(At(both, mapping.ToPixel(j, rebuilt[j])), Rgb(drawing::RebuildColor)) << "position " << j;
                // With at least one column for each sample, a position must survive the trip to a
                // pixel and back. In a narrower area neighbouring samples share columns, so the
                // answer may be one off.
                if (mapping.Area().width() >= SampleCount) {
                    ASSERT_EQ(mapping.PositionAt(mapping.X(j)), j);
                } else {
                    ASSERT_LE(std::abs(mapping.PositionAt(mapping.X(j)) - j), 1);
                }
            }
        }
    }
}

// The residual is checked at every position, so neither trace may come near its rows.
TEST_P(SignalTest, ResidualIsRedBeneathTheTraces)
{
    const Frame frame = GetParam();
    // Source and rebuild near 20000, so their difference runs well apart from both.
    const SampleBlock source = TestBlock(0);
    const auto rebuiltBlock = std::make_shared<SampleBlock>();
    SampleBlock& rebuilt = *rebuiltBlock;
    // A quarter of the block stays within about 3775 of zero, so this trace lies between roughly
    // 16200 and 23800, far above the residual and still within 16 bits.
    for (int j = 1; j <= SampleCount; ++j)
        rebuilt[j] = static_cast<std::int16_t>(source[j] / 4 + 20000);
    const auto shiftedBlock = std::make_shared<SampleBlock>();
    SampleBlock& shifted = *shiftedBlock;
    // Both blocks add the same quotient, so it cancels in the difference and leaves 100 + j % 3:
    // the residual steps through 101, 102, 100 and is never zero.
    for (int j = 1; j <= SampleCount; ++j)
        shifted[j] = static_cast<std::int16_t>(source[j] / 4 + 20100 + (j % 3));
    const drawing::SignalPlot plot{shiftedBlock, rebuiltBlock, true, drawing::ValueRange::Fitted, 0, frame.style};
    const drawing::SignalMapping mapping = drawing::MapSignal(plot, frame.rect);
    const QImage image = Painted(frame.image, frame.rect, plot, drawing::PaintSignal);
    for (int j = 1; j <= SampleCount; ++j) {
        // The subtraction is done in int, the type its samples promote to, and the mapping takes
        // the result like a sample value.
        const int residual = shifted[j] - rebuilt[j];
        ASSERT_EQ(At(image, mapping.ToPixel(j, residual)), Rgb(drawing::ResidualColor)) << "position " << j;
    }
}

// The four extremes must land exactly on the edges: the first sample on the left and the last on
// the right, so the width covers SampleCount - 1 steps, and the highest value on top because y
// grows downward.
TEST(SignalMapping, FullRangeSpansTheArea)
{
    const drawing::SignalPlot plot{
        std::make_shared<const SampleBlock>(TestBlock()), nullptr, false, drawing::ValueRange::Full16Bit, 0, {}};
    const drawing::SignalMapping mapping = drawing::MapSignal(plot, QRectF(0, 0, 800, 400));
    EXPECT_EQ(mapping.Y(32767), mapping.Area().top());
    EXPECT_EQ(mapping.Y(-32768), mapping.Area().bottom());
    EXPECT_EQ(mapping.X(1), mapping.Area().left());
    EXPECT_EQ(mapping.X(SampleCount), mapping.Area().right());
}

// The canvas width is the suffix of the test's name, so frames need different widths: 500, 760 and
// 1700.
INSTANTIATE_TEST_SUITE_P(Sizes, SignalTest, ::testing::ValuesIn(Frames),
                         [](const auto& param) { return std::to_string(param.param.image.width()); });

class SpectrumTest : public ::testing::TestWithParam<Frame> {};

// Both lists hold harmonic numbers, not places in a table, and an empty soloed list means that N
// decides.
struct SpectrumSwitches {
    const char* name;
    std::vector<int> muted;
    std::vector<int> soloed;
};

// Whether harmonic h of entry e is in the rebuild from N: one of the first N
// unless there is a solo, then one of the soloed; never a muted one.
bool Highlighted(const SpectrumSwitches& c, int e, int h, int n)
{
    // A solo replaces the test against N, and a mute wins over both. With 7 and 10 soloed and 10
    // muted, harmonic 7 is in at N = 1 although its entry may lie far beyond, and harmonic 10 is
    // out at N = 60.
    const auto has = [h](const std::vector<int>& list) { return std::find(list.begin(), list.end(), h) != list.end(); };
    return (c.soloed.empty() ? e <= n : has(c.soloed)) && !has(c.muted);
}

// The bars of the entries in the rebuild are highlighted, all others not:
// entries 1..N of the order in use, less the muted, or with a solo only the
// soloed, whatever N is.
TEST_P(SpectrumTest, HighlightedBarsAreTheEntriesInUse)
{
    const Frame frame = GetParam();
    const auto parts = Decomposed(TestBlock());
    // The cases below lean on 3 and 10 being the loud harmonics, so a changed test block stops
    // here and not in a confusing pixel check. Small whole numbers are exact as floats, so plain
    // equality holds.
    ASSERT_EQ(parts->byAmplitude.Harmonic[1], 3.0f);
    ASSERT_EQ(parts->byAmplitude.Harmonic[2], 10.0f);
    // Harmonics 3 and 10 are loud while 7 has only the ripple, so both tall and low bars meet each
    // switch. The last case puts 10 in both lists to show which one wins.
    const SpectrumSwitches cases[] = {
        {"none", {}, {}},
        {"3 and 7 muted", {3, 7}, {}},
        {"7 and 10 soloed", {}, {7, 10}},
        {"7 and 10 soloed, 10 muted", {10}, {7, 10}},
    };
    for (const SpectrumSwitches& c : cases) {
        // The switches are indexed by harmonic number, which is what keeps them right in either
        // order of entries.
        analysis::Switches switches;
        for (const int h : c.muted)
            switches.muted.set(static_cast<std::size_t>(h));
        for (const int h : c.soloed)
            switches.soloed.set(static_cast<std::size_t>(h));
        for (const Order order : analysis::BothOrders) {
            for (const auto scale : {drawing::AmplitudeScale::Linear, drawing::AmplitudeScale::Decibel}) {
                // By amplitude, N = 3 already takes in the loud 3, 10 and 50. By harmonic, N = 13
                // takes in 3 and 10 but not 50, and only N = 60 reaches all three. Each frame runs
                // 64 combinations, so the trace names the case.
                for (const int n : {1, 3, 13, 60}) {
                    SCOPED_TRACE(std::string(c.name) + ", N = " + std::to_string(n));
                    const analysis::SpectrumTables& tables = parts->Tables(order);
                    const drawing::SpectrumPlot plot{{parts, &tables}, n, scale, 8000, frame.style, switches};
                    const drawing::SpectrumMapping mapping = drawing::MapSpectrum(plot, frame.rect);
                    const QImage image = Painted(frame.image, frame.rect, plot, drawing::PaintSpectrum);
                    int highlighted = 0;
                    for (int e = 1; e <= HighestHarmonic; ++e) {
                        // An entry's number is its harmonic only in harmonic order: by amplitude,
                        // entry 2 is harmonic 10. N is compared with the entry, while switches and
                        // the bar's place go by the harmonic.
                        const int harmonic = static_cast<int>(tables.Harmonic[static_cast<std::size_t>(e)]);
                        const bool used = Highlighted(c, e, harmonic, n);
                        // The plot's own rule is compared with the plain one first, so a failure
                        // here is in the choice of entries and a later one is in the painting.
                        ASSERT_EQ(drawing::EntryInUse(plot, e), used) << "entry " << e;
                        const QRect bar = mapping.BarRect(harmonic, drawing::EntryAmplitude(tables, e));
                        // A bar too low to fill a pixel has nothing to read. It is left out of the
                        // count of highlighted bars as well.
                        if (bar.isEmpty())
                            continue;
                        // A muted bar is outlined and hatched, a soloed one outlined over its fill.
                        const bool muted = switches.muted[static_cast<std::size_t>(harmonic)];
                        const bool soloed = switches.soloed[static_cast<std::size_t>(harmonic)];
                        const QRgb fill = used ? drawing::HighlightColor : drawing::OtherHarmonicColor;
                        // The mute is tested first, so a harmonic both muted and soloed has the
                        // muted edge. Without a switch the edge is simply the fill.
                        const QRgb edge = muted ? drawing::MutedColor : soloed ? drawing::SoloColor : fill;
                        ASSERT_EQ(At(image, bar.topLeft()), Rgb(edge)) << "entry " << e;
                        // The bottom right corner of a QRect is its last pixel inside, so in a bar
                        // of one pixel both checks read the same place.
                        ASSERT_EQ(At(image, bar.bottomRight()), Rgb(edge)) << "entry " << e;
                        // At five pixels each way the centre is clear of the outline. Muted bars
                        // are left out because their hatching can put either colour there.
                        if (bar.width() >= 5 && bar.height() >= 5 && !muted) {
                            ASSERT_EQ(At(image, bar.center()), Rgb(fill)) << "entry " << e;
                        }
                        highlighted += used;
                    }
                    // This keeps the loop from passing with every bar skipped as empty. It is a
                    // lower bound because quiet bars may have no height: N = 1 asks for one
                    // highlighted bar, and N = 60 for three.
                    if (scale == drawing::AmplitudeScale::Linear && c.muted.empty() && c.soloed.empty()) {
                        EXPECT_GE(highlighted, std::min(n, 3));  // the three loud ones always show
                    }
                }
            }
        }
    }
}

// The figure of a rebuild under switches (harmonic-cli plot, the lab's
// picture export) highlights what its rebuild used.
TEST(FigureSpectrum, FollowsTheSwitchesOfTheDecomposition)
{
    // MakeFigure is given no switches, so it can learn of the solo only from the decomposition. N
    // = 13 would take in all five harmonics checked below if the solo were ignored.
    analysis::Shaping shaping;
    shaping.switches.soloed.set(7);
    shaping.switches.soloed.set(10);
    auto parts = std::make_shared<analysis::Decomposition>();
    analysis::Decompose(TestBlock(), shaping, *parts);
    const drawing::Figure figure =
        drawing::MakeFigure(parts, Order::ByHarmonic, 13, 8000, QStringLiteral("f.wav"), QStringLiteral("s"));
    QImage image(drawing::FigureSize, QImage::Format_RGB32);
    {
        // The inner scope ends the painter before any pixel is read.
        QPainter painter(&image);
        drawing::PaintFigure(painter, QRectF(image.rect()), figure);
    }
    // The layout is taken from the same rectangle the figure was painted into, otherwise the bars
    // would be looked for in the wrong place.
    const QRectF area = drawing::LayoutFigure(QRectF(image.rect())).spectrum;
    const drawing::SpectrumMapping mapping = drawing::MapSpectrum(figure.spectrum, area);
    const analysis::SpectrumTables& tables = parts->byHarmonic;
    for (const int h : {1, 3, 7, 10, 13}) {
        // In harmonic order entry h is harmonic h, so one number serves both for the bar's place
        // and for its amplitude.
        const QRect bar = mapping.BarRect(h, drawing::EntryAmplitude(tables, h));
        ASSERT_FALSE(bar.isEmpty()) << "harmonic " << h;
        const bool soloed = h == 7 || h == 10;
        // A soloed bar shows two colours, the solo colour on its edge and the highlight inside.
        // The others show one colour throughout.
        EXPECT_EQ(At(image, bar.bottomRight()), Rgb(soloed ? drawing::SoloColor : drawing::OtherHarmonicColor))
            << "harmonic " << h;
        if (bar.width() >= 5) {
            EXPECT_EQ(At(image, bar.center()), Rgb(soloed ? drawing::HighlightColor : drawing::OtherHarmonicColor))
                << "harmonic " << h;
        }
    }
}

TEST_P(SpectrumTest, EveryColumnBelongsToOneHarmonic)
{
    const Frame frame = GetParam();
    // No tables are needed: which columns a harmonic owns follows from the frame alone.
    const drawing::SpectrumPlot plot{nullptr, 0, drawing::AmplitudeScale::Linear, 0, frame.style, {}};
    const drawing::SpectrumMapping mapping = drawing::MapSpectrum(plot, frame.rect);
    const QRect area = mapping.Area();
    EXPECT_EQ(mapping.BarLeft(1), area.left());
    // One past the last harmonic gives the column just after the area. It is written as left plus
    // width because QRect::right() is one less than that.
    EXPECT_EQ(mapping.BarLeft(HighestHarmonic + 1), area.left() + area.width());
    for (int h = 1; h <= HighestHarmonic; ++h) {
        // Every bar is at least one column wide, and the columns from its left edge up to the next
        // one belong to it. The last half pixel before the next bar must still answer h, so there
        // are no gaps and no overlaps.
        ASSERT_LT(mapping.BarLeft(h), mapping.BarLeft(h + 1));
        ASSERT_EQ(mapping.HarmonicAt(mapping.BarLeft(h)), h);
        ASSERT_EQ(mapping.HarmonicAt(mapping.BarLeft(h + 1) - 0.5), h);
    }
    // Outside the area the answer is 0, which is no harmonic. The error curve differs here: its
    // NAt holds to the nearest end.
    EXPECT_EQ(mapping.HarmonicAt(area.left() - 1), 0);
    EXPECT_EQ(mapping.HarmonicAt(area.right() + 1), 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SpectrumTest, ::testing::ValuesIn(Frames),
                         [](const auto& param) { return std::to_string(param.param.image.width()); });

class ErrorCurveTest : public ::testing::TestWithParam<Frame> {};

// Checks each order in turn as the one in use, with its own curve colour.
TEST_P(ErrorCurveTest, CurveOfTheOrderInUseAndTheMarkerOfN)
{
    const Frame frame = GetParam();
    const auto parts = Decomposed(TestBlock());
    for (const Order order : analysis::BothOrders) {
        const int n = 37;
        const drawing::ErrorPlot plot{{parts, &parts->sweep}, n, order, frame.style};
        const drawing::ErrorMapping mapping = drawing::MapErrors(plot, frame.rect);
        const QImage image = Painted(frame.image, frame.rect, plot, drawing::PaintErrors);
        const QRgb curve = order == Order::ByAmplitude ? drawing::ByAmplitudeCurveColor : drawing::ByHarmonicCurveColor;
        for (int k = 1; k <= HighestHarmonic; ++k) {
            const double rms = parts->sweep.Point(order, k).rms;
            // An rms of exactly zero may lie outside the axis, yet the next line still expects a
            // painted pixel where the mapping puts it. Any other value must lie between floor and
            // ceiling.
            ASSERT_TRUE(rms == 0.0 || (rms >= mapping.FloorRms() && rms <= mapping.CeilingRms())) << rms;
            // At k = 37 the curve meets the marker of N, and this asks for the curve's colour, so
            // the curve must be painted over the marker.
            ASSERT_EQ(At(image, mapping.ToPixel(k, rms)), Rgb(curve)) << "N = " << k;
            // A column leads back to exactly one N only when there are at least as many columns as
            // harmonics.
            if (mapping.Area().width() >= HighestHarmonic) {
                ASSERT_EQ(mapping.NAt(mapping.X(k)), k);
            }
        }
        // The marker runs the height of the area but where a curve crosses it.
        const QRect area = mapping.Area();
        int marked = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            marked += At(image, QPoint(mapping.X(n), y)) == Rgb(drawing::HighlightColor);
        // Eight rows are allowed for curves crossing the marker: in an area 200 rows high at least
        // 192 must show it.
        EXPECT_GE(marked, area.height() - 8);
        // Fifty pixels outside either edge NAt still gives a usable N, the first or the last.
        EXPECT_EQ(mapping.NAt(area.left() - 50), 1);
        EXPECT_EQ(mapping.NAt(area.right() + 50), HighestHarmonic);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ErrorCurveTest, ::testing::ValuesIn(Frames),
                         [](const auto& param) { return std::to_string(param.param.image.width()); });

// A header line too narrow for both shows the legend and leaves out the
// caption, instead of drawing one over the other; a wide one shows both.
TEST(Header, CaptionGivesWayToALegendWithoutRoom)
{
    const drawing::PlotStyle style;
    const std::vector<drawing::detail::LegendItem> legend{{qRgb(0, 128, 0), QStringLiteral("by harmonic")},
                                                          {qRgb(128, 0, 128), QStringLiteral("by amplitude")},
                                                          {qRgb(255, 128, 0), QStringLiteral("N = 12")}};
    // The caption is a parameter so that each width can be painted with it and without it.
    // Comparing the two pictures shows whether it was drawn, with no need to know where.
    const auto header = [&](int width, const QString& caption) {
        QImage image = Canvas(QSize(width, 40));
        QPainter painter(&image);
        drawing::detail::PaintHeader(painter, QRectF(0, 0, width, 40), style, caption, legend);
        return image;
    };
    constexpr int narrow = 260;  // the error curve's width in a tab on a projector
    constexpr int wide = 800;
    // Equal pictures mean that the caption left no trace, not even a shortened one. The last check
    // is needed because two blank headers would be equal too.
    EXPECT_EQ(header(narrow, QStringLiteral("RMS error")), header(narrow, QString()));
    EXPECT_NE(header(wide, QStringLiteral("RMS error")), header(wide, QString()));
    EXPECT_NE(header(narrow, QString()), Canvas(QSize(narrow, 40))) << "the legend must stay";
}

// A legend wider than its plot is drawn smaller inside the plot, not cut at
// its left edge (the error curve in a narrow dock lost "by" of "by harmonic").
// The header is painted into a wider canvas so that anything drawn outside the
// plot's own rect shows; a wide plot keeps the legend at full size.
TEST(Header, ALegendWiderThanItsPlotStaysInside)
{
    const drawing::PlotStyle style;
    const std::vector<drawing::detail::LegendItem> legend{{qRgb(0, 128, 0), QStringLiteral("by harmonic")},
                                                          {qRgb(128, 0, 128), QStringLiteral("by amplitude")},
                                                          {qRgb(255, 128, 0), QStringLiteral("N = 12")}};
    // The free space on each side catches up to 150 pixels of overflow, which the image's own edge
    // would otherwise clip unseen.
    constexpr int margin = 150;
    const auto header = [&](int width) {
        QImage image = Canvas(QSize(width + 2 * margin, 40));
        QPainter painter(&image);
        drawing::detail::PaintHeader(painter, QRectF(margin, 0, width, 40), style, QString(), legend);
        return image;
    };
    const auto paintedColumns = [](const QImage& image) {
        const QImage empty = Canvas(image.size());
        // The span starts inverted, so the first painted column sets both ends. Both ends are
        // columns that hold paint.
        std::pair<int, int> span{image.width(), -1};
        for (int x = 0; x < image.width(); ++x) {
            for (int y = 0; y < image.height(); ++y) {
                if (image.pixel(x, y) != empty.pixel(x, y)) {
                    span = {std::min(span.first, x), std::max(span.second, x)};
                    break;
                }
            }
        }
        return span;
    };
    for (const int width : {160, 200, 260, 300}) {
        // The plot owns the columns from margin to margin + width - 1: for a width of 160 these
        // are 150 to 309. The right end is itself a painted column, so it must be strictly less
        // than 310.
        const auto [left, right] = paintedColumns(header(width));
        EXPECT_GE(left, margin) << "width " << width;
        EXPECT_LT(right, margin + width) << "width " << width;
    }
    // Wide enough: the same legend, drawn at full size, is wider than the shrunk one.
    const auto [wideLeft, wideRight] = paintedColumns(header(800));
    const auto [narrowLeft, narrowRight] = paintedColumns(header(260));
    // The differences compare widths alone, so it does not matter where in its plot each legend
    // stands.
    EXPECT_GT(wideRight - wideLeft, narrowRight - narrowLeft);
}

// Tick labels are written as the locale writes numbers, so that the plots and
// the status line beside them agree; the C locale (the CLI's) as before.
TEST(TickText, FollowsTheLocale)
{
    struct Case {
        QLocale locale;
        double value;
        QString text;
    };
    // Russian groups thousands with this character and not with a plain space. The two look alike,
    // so it is written by its code.
    const QString noBreakSpace(QChar(0x00a0));
    const Case cases[] = {
        {QLocale::c(), 0.1, QStringLiteral("0.1")},
        {QLocale::c(), -32768, QStringLiteral("-32768")},
        {QLocale(QLocale::English, QLocale::UnitedStates), 0.25, QStringLiteral("0.25")},
        {QLocale(QLocale::English, QLocale::UnitedStates), -32768, QStringLiteral("-32,768")},
        {QLocale(QLocale::Russian, QLocale::Russia), 0.1, QStringLiteral("0,1")},
        {QLocale(QLocale::Russian, QLocale::Russia), 32767,
         QStringLiteral("32") + noBreakSpace + QStringLiteral("767")},
        {QLocale(QLocale::Russian, QLocale::Russia), 0.0, QStringLiteral("0")},
    };
    // A default-constructed QLocale copies the current default, so this must come before the loop
    // changes it.
    const QLocale before;
    for (const Case& c : cases) {
        // NumberText is given only the value, so the default locale is its one source for the
        // separators.
        QLocale::setDefault(c.locale);
        EXPECT_EQ(drawing::detail::NumberText(c.value), c.text) << c.locale.name().toStdString() << " " << c.value;
    }
    // The loop uses EXPECT and not ASSERT, so a mismatch cannot leave the test before the default
    // is restored.
    QLocale::setDefault(before);
}

TEST(Overview, EnvelopeAndStretchBand)
{
    // 200 frames over 400 pixels: whole pixels per frame, so every frame is found again.
    std::vector<analysis::EnvelopeColumn> columns(200);
    // The lows run from 0 down to -4900 and the highs from 0 up to 5850, with different periods so
    // that neighbouring columns vary.
    for (std::size_t i = 0; i < columns.size(); ++i)
        columns[i] = {static_cast<std::int16_t>(-100 * static_cast<int>(i % 50)),
                      static_cast<std::int16_t>(150 * static_cast<int>(i % 40))};
    // The view shows frames 1000 to 1199. The stretch starts at 400, before the view, and ends at
    // 1040, so the band has to be cut at the left edge.
    const drawing::OverviewPlot plot{std::make_shared<const std::vector<analysis::EnvelopeColumn>>(columns),
                                     1000,
                                     200,
                                     1000 - 600,
                                     0,
                                     {}};  // the band's last 40 frames show
    // Wide enough for an area of exactly 400, whatever the margins.
    const int width = 800 - drawing::MapOverview(plot, QRectF(0, 0, 400, 200)).Area().width();
    // If the margins take 60 of the trial width of 400, the trial area is 340, the width becomes
    // 800 - 340 = 460, and less the same 60 the area is 400. This holds as long as the margins do
    // not grow with the width.
    const QRectF rect(0, 0, width, 200);
    const drawing::OverviewMapping mapping = drawing::MapOverview(plot, rect);
    const QImage image = Painted(QSize(width, 200), rect, plot, drawing::PaintOverview);
    const QRect area = mapping.Area();
    // Half a pixel past its left edge is well inside a frame two pixels wide, so rounding cannot
    // tip the answer into the neighbour.
    for (std::int64_t f = 1000; f < 1200; ++f)
        ASSERT_EQ(mapping.FrameAt(mapping.X(f) + 0.5), f);
    // Outside the area the nearest frame is given. The last is 1199, one less than the start plus
    // the count.
    EXPECT_EQ(mapping.FrameAt(area.left() - 10), 1000);
    EXPECT_EQ(mapping.FrameAt(area.right() + 10), 1199);

    const QRect band = mapping.Band(plot.stretchStart);
    EXPECT_EQ(band.left(), area.left());
    // The band ends on the last pixel before frame 1040 begins: 40 frames of two pixels make it 80
    // wide, so its right edge is 79 past the left one.
    EXPECT_EQ(band.right(), static_cast<int>(std::ceil(mapping.X(1040))) - 1);
    const int row = area.top() + 1;  // above every column's highest value
    EXPECT_EQ(At(image, QPoint(band.left() + 3, row)), Rgb(drawing::BandColor));
    // The last column of the band is a line in the highlight colour, so the plain band is read
    // inside it and the background beyond it.
    EXPECT_EQ(At(image, QPoint(band.right(), row)), Rgb(drawing::HighlightColor));
    EXPECT_EQ(At(image, QPoint(band.right() + 3, row)), Rgb(drawing::BackgroundColor));
    // Each frame's column spans its own low..high.
    for (std::size_t i = 0; i < columns.size(); i += 7) {
        // This is the second of the frame's two pixels. A column under the line at the band's edge
        // would show the line's colour, so it is passed over.
        const int x = static_cast<int>(std::ceil(mapping.X(1000 + static_cast<std::int64_t>(i)))) + 1;
        if (x == band.right())
            continue;
        // The midpoint lies within the column whatever its extent: for i = 7 the ends are -700 and
        // 1050, which gives 175.
        const int middle = (columns[i].min + columns[i].max) / 2;
        ASSERT_EQ(At(image, QPoint(x, mapping.Y(middle))), Rgb(drawing::EnvelopeColor)) << "column " << i;
    }
}

TEST(Figure, PngCarriesThePlotsWhereTheLayoutSays)
{
    const auto parts = Decomposed(TestBlock());
    const drawing::Figure figure = drawing::MakeFigure(parts, Order::ByAmplitude, 5, 44100, QStringLiteral("t.wav"),
                                                       QStringLiteral("frames 0..639 of channel 1"));
    ASSERT_NE(figure.signal.rebuilt, nullptr);
    const SampleBlock& rebuilt = *figure.signal.rebuilt;
    SampleBlock expected;
    // The rebuild is made a second time straight from the tables, so the figure must hold exactly
    // the first five entries by amplitude before its pixels are trusted.
    analysis::Resynthesize(parts->byAmplitude, 5, expected);
    ASSERT_EQ(rebuilt, expected);
    EXPECT_TRUE(figure.title.contains(QStringLiteral("t.wav")));
    EXPECT_TRUE(figure.title.contains(QStringLiteral("N = 5")));
    EXPECT_TRUE(figure.title.contains(QStringLiteral("by amplitude")));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("figure.png"));
    QString error;
    ASSERT_TRUE(drawing::SaveFigure(path, figure, &error)) << error.toStdString();
    // PNG keeps colours without loss, so the saved file can be held to the same exact pixels as an
    // image in memory.
    const QImage image(path);
    ASSERT_EQ(image.size(), drawing::FigureSize);
    const QRectF whole(QPointF(0, 0), QSizeF(drawing::FigureSize));
    // Laying out a rectangle of the figure's full size gives the places the plots have in the
    // file, and the mappings below start from these.
    const drawing::FigureLayout layout = drawing::LayoutFigure(whole);
    for (const QRectF& part : {layout.title, layout.signal, layout.spectrum, layout.errors})
        EXPECT_TRUE(whole.contains(part));
    EXPECT_FALSE(layout.signal.intersects(layout.spectrum));
    EXPECT_FALSE(layout.spectrum.intersects(layout.errors));
    const drawing::SignalMapping signal = drawing::MapSignal(figure.signal, layout.signal);
    for (int j = 1; j <= SampleCount; ++j)
        ASSERT_EQ(At(image, signal.ToPixel(j, rebuilt[j])), Rgb(drawing::RebuildColor)) << "position " << j;
    const drawing::ErrorMapping errors = drawing::MapErrors(figure.errors, layout.errors);
    // Just below the top edge the marker of N = 5 is read away from the lower part of the plot.
    EXPECT_EQ(At(image, QPoint(errors.X(5), errors.Area().top() + 1)), Rgb(drawing::HighlightColor));
}

// Failing saves say why and leave what was there.
TEST(Figure, FailedSaveLeavesTheTarget)
{
    const auto parts = Decomposed(TestBlock());
    const drawing::Figure figure =
        drawing::MakeFigure(parts, Order::ByHarmonic, 5, 44100, QStringLiteral("t.wav"), QString());
    QTemporaryDir dir;
    // A directory already has the name of the third target, so a file cannot be put in its place.
    QDir(dir.path()).mkdir(QStringLiteral("taken.svg"));
    const QString targets[] = {
        dir.filePath(QStringLiteral("figure.gif")),
        dir.filePath(QStringLiteral("missing/figure.pdf")),
        dir.filePath(QStringLiteral("taken.svg")),
    };
    // The three targets fail for different reasons: a format that is not offered, a directory that
    // does not exist and a name that is taken. Each message must name its target in full.
    for (const QString& target : targets) {
        QString error;
        EXPECT_FALSE(drawing::SaveFigure(target, figure, &error)) << target.toStdString();
        EXPECT_TRUE(error.contains(target)) << error.toStdString();
    }
    EXPECT_TRUE(QFileInfo(targets[2]).isDir());
    // The listing also catches leftovers: a half-written figure.gif or a temporary file beside the
    // target would show up as a second entry.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"taken.svg"});
}

}  // namespace

int main(int argc, char** argv)
{
    // Fonts for the axis text; no display needed, also when ctest lists the tests.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform plugin is chosen when the application is constructed, so the variable must be
    // set before this line; a value set by the caller is kept. The object lives until main
    // returns, because fonts need it while the tests run.
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
