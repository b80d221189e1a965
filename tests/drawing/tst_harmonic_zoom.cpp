// A part of the harmonic axis, and the switches, as the spectrum and the
// spectrogram draw them: the harmonics shown tile the area, the ticks name
// them, muted bars are hatched and soloed ones outlined, each with its legend.
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "analysis/decomposition.h"
#include "drawing/axes.h"
#include "drawing/colour_map.h"
#include "drawing/figure.h"
#include "drawing/spectrogram_plot.h"
#include "drawing/spectrum_plot.h"

namespace {

using analysis::HighestHarmonic;
using analysis::SampleCount;

// Harmonics 1..12 at falling amplitudes: every bar of 1..16 but the last four has a height.
std::shared_ptr<const analysis::Decomposition> Harmonics()
{
    // The block is indexed from 1 to SampleCount, so the loop below starts at 1 and includes the
    // last index. One block holds exactly h periods of harmonic h, which keeps each cosine in its
    // own bar.
    analysis::SampleBlock block;
    for (int j = 1; j <= SampleCount; ++j) {
        double v = 0.0;
        for (int h = 1; h <= 12; ++h)
            v += 12000.0 / h * std::cos(2.0 * std::numbers::pi * h * j / SampleCount + h);
        block[j] = static_cast<std::int16_t>(std::lround(v));
    }
    auto parts = std::make_shared<analysis::Decomposition>();
    analysis::Decompose(block, *parts);
    return parts;
}

// Paints the plot over the whole image at one unit per pixel, so a mapping made by MapSpectrum for
// a rectangle of the same size at the origin gives pixel coordinates that can be looked up
// directly in the result.
QImage Painted(const drawing::SpectrumPlot& plot, const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    drawing::PaintSpectrum(painter, QRectF(image.rect()), plot);
    return image;
}

// Counts the pixels of exactly this colour. The mask drops the alpha byte, which QImage::pixel
// reports as opaque for RGB32 whatever the constant carries. QRect's bottom and right are the last
// row and column inside it, hence the inclusive loops; the rectangle must lie within the image.
std::size_t Count(const QImage& image, const QRect& rect, QRgb color)
{
    std::size_t count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            count += (image.pixel(x, y) & 0xffffffu) == (color & 0xffffffu);
    return count;
}

// A range of harmonics, both ends included.
struct Span {
    int first;
    int last;
};

TEST(SpectrumZoom, TheHarmonicsShownTileTheArea)
{
    const auto parts = Harmonics();
    // The spans cover a start at 1, a start in the middle, one far up the axis, and the whole
    // axis, where the bars are narrowest.
    for (const Span span : {Span{1, 16}, Span{5, 40}, Span{300, 320}, Span{1, HighestHarmonic}}) {
        SCOPED_TRACE(std::to_string(span.first) + ".." + std::to_string(span.last));
        // The first pair is a pointer to the byHarmonic member that shares ownership of the whole
        // decomposition. The 8 is how many harmonics are in use: the painted check below expects
        // harmonics 1 to 8 highlighted and later ones in the other colour.
        drawing::SpectrumPlot plot{{parts, &parts->byHarmonic}, 8, drawing::AmplitudeScale::Linear, 8000, {12, 1}, {}};
        plot.firstHarmonic = span.first;
        plot.lastHarmonic = span.last;
        const drawing::SpectrumMapping mapping = drawing::MapSpectrum(plot, QRectF(0, 0, 900, 400));
        const QRect area = mapping.Area();
        EXPECT_EQ(mapping.BarLeft(span.first), area.left());
        // The left edge of the bar after the last one closes the area. The sum is used because
        // QRect::right() is one less than left plus width.
        EXPECT_EQ(mapping.BarLeft(span.last + 1), area.left() + area.width());
        for (int h = span.first; h <= span.last; ++h) {
            // Each bar needs at least one pixel of width, even with the whole axis squeezed into
            // 900 pixels.
            ASSERT_LT(mapping.BarLeft(h), mapping.BarLeft(h + 1));
            // HarmonicAt has to undo BarLeft: a bar owns its left edge and everything up to, but
            // not including, the next bar's, so half a pixel before that edge is still h.
            ASSERT_EQ(mapping.HarmonicAt(mapping.BarLeft(h)), h);
            ASSERT_EQ(mapping.HarmonicAt(mapping.BarLeft(h + 1) - 0.5), h);
            // On the continuous scale harmonic h sits at the middle of its bar, which begins at h
            // - 0.5. The tolerance of one harmonic leaves room for edges rounded to whole pixels.
            ASSERT_NEAR(mapping.HarmonicPosition(mapping.BarLeft(h)), h - 0.5, 1.0);
        }
        // Harmonics outside the span have no bar.
        if (span.first > 1) {
            // The amplitude is well above zero, so an empty rectangle can only come from the
            // harmonic being outside the span.
            EXPECT_TRUE(mapping.BarRect(span.first - 1, 10000.0).isEmpty());
        }
        if (span.last < HighestHarmonic) {
            EXPECT_TRUE(mapping.BarRect(span.last + 1, 10000.0).isEmpty());
        }
        // Painted: every bar of the span with a height stands where the mapping says, in use or not.
        const QImage image = Painted(plot, QSize(900, 400));
        // Only harmonics 1 to 12 have amplitude in the fixture. Span 5..40 therefore checks 5 to
        // 12, and 300..320 checks nothing here, since the loop would run from 300 to 12.
        for (int h = std::max(span.first, 1); h <= std::min(span.last, 12); ++h) {
            const QRect bar = mapping.BarRect(h, drawing::EntryAmplitude(parts->byHarmonic, h));
            ASSERT_FALSE(bar.isEmpty()) << h;
            // The bottom row is sampled because even a very low bar covers it.
            EXPECT_EQ(image.pixel(bar.center().x(), bar.bottom()) & 0xffffffu,
                      (h <= 8 ? drawing::HighlightColor : drawing::OtherHarmonicColor) & 0xffffffu)
                << h;
        }
    }
}

TEST(SpectrumZoom, TicksNameTheHarmonicsShown)
{
    const auto texts = [](const std::vector<drawing::detail::Tick>& ticks) {
        std::vector<std::string> out;
        for (const drawing::detail::Tick& tick : ticks)
            out.push_back(tick.text.toStdString());
        return out;
    };
    // Ten pixels per harmonic, so expected tick positions can be worked out by hand.
    const auto position = [](double h) { return h * 10.0; };
    EXPECT_EQ(texts(drawing::detail::HarmonicTicks(position, 1, 16, 16)),
              (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15",
                                        "16"}));
    EXPECT_EQ(texts(drawing::detail::HarmonicTicks(position, 5, 40, 8)),
              (std::vector<std::string>{"5", "10", "15", "20", "25", "30", "35", "40"}));
    // The first harmonic shown is named even when it is off the step; multiples of the step
    // follow. Here the step is 2, giving 3, then 4 and 6, while 7 stays unnamed. In 5..40 above, 5
    // is itself a multiple of the step and appears once.
    EXPECT_EQ(texts(drawing::detail::HarmonicTicks(position, 3, 7, 2)), (std::vector<std::string>{"3", "4", "6"}));
    // The whole axis keeps its ticks at 1 and every 40th.
    EXPECT_EQ(texts(drawing::detail::HarmonicTicks(position)),
              (std::vector<std::string>{"1", "40", "80", "120", "160", "200", "240", "280", "320"}));
    // Hz beside a part of the axis: none below the first harmonic shown, all within it.
    const drawing::detail::FrequencyTicks hz = drawing::detail::HarmonicFrequencyTicks(44100, 6, position, 10, 20);
    // Without this the loop below would pass on an empty list.
    ASSERT_FALSE(hz.ticks.empty());
    EXPECT_FALSE(hz.kilohertz);
    for (const drawing::detail::Tick& tick : hz.ticks) {
        // The bar of harmonic 10 begins half a harmonic below its centre, at pixel 95; the upper
        // bound is the centre of harmonic 20, at pixel 200.
        EXPECT_GE(tick.pixel, 9.5 * 10.0) << tick.text.toStdString();
        EXPECT_LE(tick.pixel, 20.0 * 10.0) << tick.text.toStdString();
    }
}

TEST(SpectrumSwitches, MutedBarsAreHatchedSoloedOutlinedBothInTheLegend)
{
    const auto parts = Harmonics();
    drawing::SpectrumPlot plot{{parts, &parts->byHarmonic}, 8, drawing::AmplitudeScale::Linear, 8000, {12, 1}, {}};
    plot.firstHarmonic = 1;
    plot.lastHarmonic = 16;
    const QSize size(900, 420);
    // Computed before the switches are set and reused after, so the checks also rely on muting and
    // soloing leaving the bars where they are.
    const drawing::SpectrumMapping mapping = drawing::MapSpectrum(plot, QRectF(QPointF(0, 0), QSizeF(size)));
    const QRect header(0, 0, size.width(), mapping.Area().top() - 1);

    // Without switches neither look is anywhere, nor in the legend.
    const QImage plain = Painted(plot, size);
    // This baseline shows that any such pixel counted later comes from the switches.
    EXPECT_EQ(Count(plain, plain.rect(), drawing::MutedColor), 0U);
    EXPECT_EQ(Count(plain, plain.rect(), drawing::SoloColor), 0U);

    // The bits are numbered by harmonic, so bit 3 is harmonic 3.
    plot.switches.muted.set(3);
    plot.switches.soloed.set(2);
    plot.switches.soloed.set(5);
    const QImage image = Painted(plot, size);
    // Harmonic 3, muted: its outline in the muted colour, hatching and background inside, no fill.
    const QRect muted = mapping.BarRect(3, drawing::EntryAmplitude(parts->byHarmonic, 3));
    ASSERT_GE(muted.width(), 20);
    for (const QPoint corner : {muted.topLeft(), muted.topRight(), muted.bottomLeft(), muted.bottomRight()})
        EXPECT_EQ(image.pixel(corner) & 0xffffffu, drawing::MutedColor & 0xffffffu);
    // Takes off the one-pixel outline on each side, leaving only the hatched interior.
    const QRect inside = muted.adjusted(1, 1, -1, -1);
    const std::size_t pixels = std::size_t(inside.width()) * std::size_t(inside.height());
    // Bounds rather than exact counts, so the hatch pattern may change: its lines must cover over
    // a twentieth of the interior, and background must show through over half.
    EXPECT_GT(Count(image, inside, drawing::MutedColor), pixels / 20);
    EXPECT_GT(Count(image, inside, drawing::BackgroundColor), pixels / 2);
    EXPECT_EQ(Count(image, inside, drawing::OtherHarmonicColor) + Count(image, inside, drawing::HighlightColor), 0U);
    // Harmonics 2 and 5, soloed: outlined, filled as in use; the others grey.
    for (const int h : {2, 5}) {
        const QRect bar = mapping.BarRect(h, drawing::EntryAmplitude(parts->byHarmonic, h));
        EXPECT_EQ(image.pixel(bar.topLeft()) & 0xffffffu, drawing::SoloColor & 0xffffffu) << h;
        EXPECT_EQ(image.pixel(bar.center()) & 0xffffffu, drawing::HighlightColor & 0xffffffu) << h;
    }
    // Harmonic 1 is among the first 8 and would be highlighted without switches; it turns grey
    // because others are soloed.
    const QRect other = mapping.BarRect(1, drawing::EntryAmplitude(parts->byHarmonic, 1));
    EXPECT_EQ(image.pixel(other.center()) & 0xffffffu, drawing::OtherHarmonicColor & 0xffffffu);
    // The legend: a hatched and an outlined swatch in the header line.
    EXPECT_GT(Count(image, header, drawing::MutedColor), 4U);
    EXPECT_GT(Count(image, header, drawing::SoloColor), 4U);
}

// harmonics-cli plot and the lab's picture share the figure: the switches show in it too.
TEST(SpectrumSwitches, ThePictureOfTheSpectrumAloneShowsThem)
{
    const auto parts = Harmonics();
    drawing::SpectrumPlot plot{{parts, &parts->byHarmonic},
                               8,
                               drawing::AmplitudeScale::Linear,
                               8000,
                               {drawing::FigureFontPixelSize, drawing::FigureLineWidth},
                               {}};
    plot.firstHarmonic = 1;
    plot.lastHarmonic = 16;
    plot.switches.muted.set(4);
    // The picture is encoded and read back. PNG is lossless, so exact colour counts still hold
    // after the round trip.
    const QImage image = QImage::fromData(drawing::EncodePicture(
        drawing::FigureSize, QStringLiteral("t"), drawing::PictureFormat::Png, [&](QPaintDevice& device, bool) {
            QPainter painter(&device);
            drawing::PaintSpectrumPicture(painter, QRectF(QPointF(0, 0), QSizeF(drawing::FigureSize)), plot,
                                          QStringLiteral("t"));
        }));
    // A failed decode gives a null image of size 0 by 0, so this stops the test before any pixels
    // are counted.
    ASSERT_EQ(image.size(), drawing::FigureSize);
    EXPECT_GT(Count(image, image.rect(), drawing::MutedColor), 100U);
    EXPECT_GT(Count(image, image.rect(), drawing::HighlightColor), 1000U);
}

TEST(SpectrogramZoom, RowsOfTheHarmonicsShownTileTheArea)
{
    for (const Span span : {Span{1, 16}, Span{5, 40}, Span{300, 320}}) {
        SCOPED_TRACE(std::to_string(span.first) + ".." + std::to_string(span.last));
        // The area is offset from the origin, so a mapping that forgets its left or top fails.
        // Sixteen harmonics in 777 pixels get about 48.6 each, so rows must differ in height and
        // still meet without gaps.
        const drawing::SpectrogramMapping mapping(QRect(100, 50, 1234, 777), 50, 0.0, 100.0, span.first, span.last);
        // Rows run upwards: the last harmonic touches the top, and the row top of the harmonic
        // below the first is the bottom edge, 827.
        EXPECT_EQ(mapping.RowTop(span.last), 50);
        EXPECT_EQ(mapping.RowTop(span.first - 1), 50 + 777);
        for (int h = span.first; h <= span.last; ++h) {
            ASSERT_EQ(mapping.HarmonicAt(mapping.RowTop(h)), h);
            ASSERT_LT(mapping.RowTop(h), mapping.RowTop(h - 1));
        }
        // Positions above or below the area are clamped to the nearest end of the span.
        EXPECT_EQ(mapping.HarmonicAt(0), span.last);
        EXPECT_EQ(mapping.HarmonicAt(5000), span.first);
    }

    // Painted: a column of harmonic 7 at full scale over quieter others, seen through 5..12.
    constexpr int Columns = 3;
    // Every column stores all harmonics up to HighestHarmonic, whatever part is shown; harmonic h
    // of column c is at c * HighestHarmonic + h - 1. Zooming must pick rows out of this full
    // layout, so an index relative to the first harmonic shown would light the wrong row.
    std::vector<double> cells(static_cast<std::size_t>(Columns) * HighestHarmonic, 100.0);
    for (int c = 0; c < Columns; ++c)
        cells[static_cast<std::size_t>(c * HighestHarmonic + 7 - 1)] = 32768.0;
    drawing::SpectrogramPlot plot;
    plot.amplitudes = std::make_shared<const std::vector<double>>(cells);
    plot.columns = Columns;
    plot.frames = Columns * SampleCount;
    plot.rate = 8000;
    plot.rangeDb = 40.0;  // 100 is 50 dB below full scale: the darkest colour
    plot.style = {drawing::SpectrogramFontPixelSize, 1};
    plot.firstHarmonic = 5;
    plot.lastHarmonic = 12;
    QImage image(drawing::SpectrogramSize, QImage::Format_RGB32);
    {
        // The enclosing block ends the painter before the pixels are read.
        QPainter painter(&image);
        drawing::PaintSpectrogram(painter, QRectF(image.rect()), plot);
    }
    const drawing::SpectrogramMapping mapping = drawing::MapSpectrogram(plot, QRectF(image.rect()));
    const QRect area = mapping.Area();
    int bright = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        // Exact equality on every row means neighbouring harmonics may not blend at their border.
        const QRgb want = drawing::LevelColor(mapping.HarmonicAt(y) == 7 ? 1.0 : 0.0);
        ASSERT_EQ(image.pixel(area.center().x(), y), want) << y;
        bright += mapping.HarmonicAt(y) == 7;
    }
    // One of eight harmonics: an eighth of the height.
    EXPECT_NEAR(bright, area.height() / 8.0, 1.0);
}

}  // namespace
