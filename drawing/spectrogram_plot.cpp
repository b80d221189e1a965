/*
 * Draws a table of amplitudes as a coloured grid, time across and harmonics upwards, with a
 * decibel colour bar at the right. MapSpectrogram reserves the room, finds the top of the scale
 * from the loudest amplitude and returns the mapping that cells, ticks and bar all go by.
 * CellImage then goes the opposite way to the other plots: it asks for each pixel which cell it
 * belongs to. Encoding and saving hand a painting callback to EncodePicture and SavePicture.
 */
#include "drawing/spectrogram_plot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>

#include "analysis/constants.h"
#include "drawing/axes.h"
#include "drawing/colour_map.h"
#include "files/atomic_file.h"

namespace drawing {

namespace {

using analysis::HighestHarmonic;
using analysis::SampleCount;

// The amplitude that counts as 0 dB.
constexpr double FullScale = 32768.0;
constexpr double DecibelStep = 10.0;
// Room at the right for the Hz axis and the colour bar, in units of the font size.
constexpr double HzAxisLines = 4.5;
// The Hz axis, the gap, the bar and its labels take 4.5 + 1 + 1.4 + 5 = 11.9 font sizes, or 238
// pixels at a font of 20. AreaOf subtracts the sum and BarRect places the bar after the first two,
// so a change to one width moves both.
constexpr double BarGapLines = 1.0;
constexpr double BarLines = 1.4;
constexpr double BarLabelLines = 5.0;
constexpr double TickLength = 0.35;

// Needs an amplitude above zero, which both callers check first. 3276.8 is a tenth of full scale
// and gives -20.
double Decibels(double amplitude)
{
    return 20.0 * std::log10(amplitude / FullScale);
}

PlotStyle StyleOf(const SpectrogramPlot& plot)
{
    return plot.style;
}

// The room at the right is taken off before the data area is worked out. It does not depend on the
// rate, so the bar stays put when there is no Hz axis.
QRect AreaOf(const SpectrogramPlot& plot, const QRectF& rect)
{
    const double em = StyleOf(plot).fontPixelSize;
    const QRectF left(rect.left(), rect.top(),
                      rect.width() - em * (HzAxisLines + BarGapLines + BarLines + BarLabelLines), rect.height());
    return detail::DataArea(left, StyleOf(plot), false, detail::LeftAxis::Harmonics);
}

// Shares the top and height of the area, so bar and cells line up. At a font of 20 it starts 110
// pixels right of the area and is 28 wide.
QRect BarRect(const QRect& area, const PlotStyle& style)
{
    const double em = style.fontPixelSize;
    const int left = static_cast<int>(std::lround(area.right() + em * (HzAxisLines + BarGapLines)));
    return QRect(left, area.top(), static_cast<int>(std::lround(em * BarLines)), area.height());
}

// Ticks and labels on the right of a vertical strip, with a title turned to read upwards.
void PaintRightTicks(QPainter& painter, int x, const PlotStyle& style, std::span<const detail::Tick> ticks,
                     const QString& title, double titleX, const QRect& span)
{
    const double em = style.fontPixelSize;
    painter.setFont(PlotFont(style));
    painter.setPen(detail::TracePen(AxisColor));
    for (const detail::Tick& tick : ticks)
        painter.drawLine(QPointF(x + 1, tick.pixel), QPointF(x + 1 + em * TickLength, tick.pixel));
    painter.setPen(QColor::fromRgb(TextColor));
    for (const detail::Tick& tick : ticks) {
        // Two font sizes high and centred on the tick, so centring the text vertically puts it
        // level with the mark.
        const QRectF box(x + em * 0.6, tick.pixel - em, em * 3.6, em * 2);
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, tick.text);
    }
    painter.save();
    // After the turn by -90 degrees, x runs up the page and y to the right. The box is therefore
    // as wide as the strip is high, is centred on it, and has its top edge at titleX.
    painter.translate(titleX, span.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-span.height() / 2.0, 0, span.height(), em * 1.3), Qt::AlignHCenter | Qt::AlignTop, title);
    painter.restore();
}

// The cells, one colour per grid cell, at the area's own pixels.
QImage CellImage(const SpectrogramPlot& plot, const SpectrogramMapping& mapping)
{
    // Reads the table without bounds checks: PaintSpectrogram has to confirm its size before
    // calling this.
    const QRect area = mapping.Area();
    QImage image(area.size(), QImage::Format_RGB32);
    // Entry 0 is unused, so that a harmonic is its own index.
    std::vector<QRgb> colors(HighestHarmonic + 1);
    int shownColumn = -1;
    for (int x = 0; x < area.width(); ++x) {
        const int column = mapping.ColumnAt(area.left() + x);
        // Neighbouring pixels often share a column, so the colours are worked out only when the
        // column changes. ColumnAt does not return -1, so the first pixel always fills them.
        if (column != shownColumn) {
            shownColumn = column;
            for (int h = 1; h <= HighestHarmonic; ++h) {
                // The table lies column by column with HighestHarmonic values each: harmonic 5 of
                // column 2 is at 2 * HighestHarmonic + 4.
                const double a = (*plot.amplitudes)[static_cast<std::size_t>(column) * HighestHarmonic +
                                                    static_cast<std::size_t>(h - 1)];
                colors[static_cast<std::size_t>(h)] = LevelColor(mapping.Fraction(a));
            }
        }
        // Format_RGB32 stores one 32-bit value per pixel, which is what lets a row be addressed as
        // QRgb.
        for (int y = 0; y < area.height(); ++y)
            reinterpret_cast<QRgb*>(image.scanLine(y))[x] =
                colors[static_cast<std::size_t>(mapping.HarmonicAt(area.top() + y))];
    }
    return image;
}

// The window is fixed to SpectrogramSize, so the device has to be made for that size, as
// EncodeSpectrogram and SaveSpectrogram do.
void PaintTo(QPaintDevice& device, const SpectrogramPlot& plot, bool scaleToDevice)
{
    QPainter painter(&device);
    if (scaleToDevice) {
        painter.setViewport(QRect(0, 0, device.width(), device.height()));
        painter.setWindow(QRect(QPoint(0, 0), SpectrogramSize));
    }
    PaintSpectrogram(painter, QRectF(QPointF(0, 0), QSizeF(SpectrogramSize)), plot);
}

}  // namespace

// Limits of 5 and 2 become 5..5, so at least one harmonic is shown. The last limit is clamped
// against firstHarmonic_, which must therefore be declared before lastHarmonic_, as members are
// initialised in that order.
SpectrogramMapping::SpectrogramMapping(const QRect& area, int columns, double topDb, double rangeDb, int firstHarmonic,
                                       int lastHarmonic)
    : area_(area),
      columns_(std::max(columns, 1)),
      top_(topDb),
      range_(rangeDb),
      firstHarmonic_(std::clamp(firstHarmonic, 1, HighestHarmonic)),
      lastHarmonic_(std::clamp(lastHarmonic, firstHarmonic_, HighestHarmonic))
{}

// column = floor((x - left) * columns / width)
int SpectrogramMapping::ColumnAt(int x) const
{
    // Pixels outside the area count as its edge columns. The product is taken in 64 bits; for 300
    // columns on 1000 pixels, offset 999 gives 299, the last one.
    const std::int64_t offset = std::clamp(x - area_.left(), 0, area_.width() - 1);
    return static_cast<int>(offset * columns_ / area_.width());
}

// harmonic = last - floor((y - top) * count / height), count = last - first + 1
int SpectrogramMapping::HarmonicAt(int y) const
{
    // The highest harmonic is at the top. For harmonics 1..4 on 10 rows, offset 0 gives 4, offset
    // 3 gives 4 - 12 / 10 = 3 and offset 9 gives 1.
    const std::int64_t offset = std::clamp(y - area_.top(), 0, area_.height() - 1);
    const int count = lastHarmonic_ - firstHarmonic_ + 1;
    return lastHarmonic_ - static_cast<int>(offset * count / area_.height());
}

// The first row y with HarmonicAt(y) == harmonic: ceil((last - h) * height / count).
int SpectrogramMapping::RowTop(int harmonic) const
{
    const int count = lastHarmonic_ - firstHarmonic_ + 1;
    // One below the first harmonic is allowed and gives the row just past the area, so RowTop(h -
    // 1) ends the rows of h even for the lowest. In the example of 4 harmonics on 10 rows,
    // harmonic 3 starts at (10 + 3) / 4 = 3 and harmonic 2 at 5.
    const std::int64_t steps = lastHarmonic_ - std::clamp(harmonic, firstHarmonic_ - 1, lastHarmonic_);
    return area_.top() + static_cast<int>((steps * area_.height() + count - 1) / count);
}

// (20 log10(a / 32768) - bottom) / range, clamped to 0..1
double SpectrogramMapping::Fraction(double amplitude) const
{
    // Written as a negation so that NaN is caught along with zero and negative values, before the
    // logarithm.
    if (!(amplitude > 0.0))
        return 0.0;
    // With the bottom at -90 and a range of 80, an amplitude of 3276.8, or -20 dB, gives 70 / 80 =
    // 0.875.
    return std::clamp((Decibels(amplitude) - BottomDb()) / range_, 0.0, 1.0);
}

double SpectrogramTopDb(const SpectrogramPlot& plot)
{
    // Taken over the whole table, not just the harmonics in view, so the colours hold still when
    // the harmonic limits change.
    double loudest = 0.0;
    if (plot.amplitudes)
        for (const double a : *plot.amplitudes)
            loudest = std::max(loudest, a);
    if (!(loudest > 0.0))
        return 0.0;
    // Rounded up to a multiple of ten, so the loudest cell does not exceed the scale: 10000 is
    // about -10.3 dB and gives a top of -10.
    return std::ceil(Decibels(loudest) / DecibelStep) * DecibelStep;
}

SpectrogramMapping MapSpectrogram(const SpectrogramPlot& plot, const QRectF& rect)
{
    // Every call scans all amplitudes for the top of the scale, so a caller needing several
    // lookups should keep the mapping.
    return SpectrogramMapping(AreaOf(plot, rect), plot.columns, SpectrogramTopDb(plot), plot.rangeDb,
                              plot.firstHarmonic, plot.lastHarmonic);
}

void PaintSpectrogram(QPainter& painter, const QRectF& rect, const SpectrogramPlot& plot)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const PlotStyle style = StyleOf(plot);
    const double em = style.fontPixelSize;
    const SpectrogramMapping mapping = MapSpectrogram(plot, rect);
    const QRect area = mapping.Area();

    // Seconds (or frames) across, from the first column's start.
    std::vector<detail::Tick> xTicks;
    const double unit = plot.rate > 0 ? double(plot.rate) : 1.0;
    const double from = double(plot.first) / unit;
    const double to = double(plot.first + plot.frames) / unit;
    const double step = detail::NiceStep(from, to, std::max(2, area.width() / (style.fontPixelSize * 6)));
    // The end of the last column maps to left + width, one past the last pixel, since ticks mark
    // the edges of columns and not their middles.
    const auto xOf = [&](double value) { return area.left() + (value - from) / (to - from) * area.width(); };
    for (const double v : detail::Ticks(from, to, step))
        xTicks.push_back({xOf(v), detail::NumberText(v)});

    // A harmonic's tick at the middle of its rows.
    const int lowest = mapping.FirstHarmonic();
    const int highest = mapping.LastHarmonic();
    // For harmonics 1..4 on 400 rows each has 100: harmonic 4 is centred at 50 and harmonic 1 at
    // 350.
    const auto yOf = [&](double harmonic) {
        return area.top() + (highest - harmonic + 0.5) * area.height() / (highest - lowest + 1);
    };
    const std::vector<detail::Tick> harmonicTicks =
        detail::HarmonicTicks(yOf, lowest, highest, std::max(2, area.height() / (int(em) * 2)));

    // Passing the same yOf puts a frequency level with the harmonic it belongs to.
    const detail::FrequencyTicks hz =
        detail::HarmonicFrequencyTicks(plot.rate, std::max(2, area.height() / (int(em) * 4)), yOf, lowest, highest);
    const std::vector<detail::Tick>& hzTicks = hz.ticks;
    const QString hzTitle = hz.kilohertz ? QCoreApplication::translate("drawing", "frequency (kHz)") :
                                           QCoreApplication::translate("drawing", "frequency (Hz)");

    detail::PaintBackground(painter, rect, area, {}, {});
    // CellImage relies on this test. When it fails the area stays blank, but the axes and the bar
    // are still painted.
    if (plot.columns > 0 && plot.amplitudes &&
        plot.amplitudes->size() >= static_cast<std::size_t>(plot.columns) * HighestHarmonic)
        painter.drawImage(area, CellImage(plot, mapping));

    detail::PaintBottomAxis(painter, area, style, xTicks,
                            plot.rate > 0 ? QCoreApplication::translate("drawing", "time (s)") :
                                            QCoreApplication::translate("drawing", "frame"));
    detail::PaintLeftAxis(painter, rect, area, style, harmonicTicks,
                          QCoreApplication::translate("drawing", "harmonic"));
    if (plot.rate > 0)
        PaintRightTicks(painter, area.right(), style, hzTicks, hzTitle, area.right() + em * (HzAxisLines - 0.9), area);

    // The colour bar: the map from the bottom of the scale to its top, with ticks in dB.
    const QRect bar = BarRect(area, style);
    for (int y = 0; y < bar.height(); ++y) {
        // The top row has fraction 1 and the bottom row 0; in a bar of 101 rows, row 25 has 0.75.
        // The max avoids dividing by zero in a bar one row high.
        const double fraction = 1.0 - double(y) / std::max(1, bar.height() - 1);
        painter.setPen(detail::TracePen(LevelColor(fraction)));
        painter.drawLine(bar.left(), bar.top() + y, bar.right(), bar.top() + y);
    }
    painter.setPen(detail::TracePen(AxisColor));
    // An outline drawn by drawRect reaches one pixel beyond the width and height of its rectangle.
    // Moving the top left corner out by one puts the frame just outside the colours on all four
    // sides.
    painter.drawRect(bar.adjusted(-1, -1, 0, 0));
    std::vector<detail::Tick> dbTicks;
    const double dbStep =
        detail::NiceStep(mapping.BottomDb(), mapping.TopDb(), std::max(2, bar.height() / (int(em) * 3)));
    for (const double v : detail::Ticks(mapping.BottomDb(), mapping.TopDb(), dbStep)) {
        // The reverse of the loop that painted the bar, so a label stands beside the colour of its
        // level: with a bottom of -90 and a range of 80, -50 is at the middle.
        const double fraction = (v - mapping.BottomDb()) / plot.rangeDb;
        dbTicks.push_back({bar.top() + (1.0 - fraction) * (bar.height() - 1), detail::NumberText(v)});
    }
    PaintRightTicks(painter, bar.right(), style, dbTicks, QCoreApplication::translate("drawing", "amplitude (dB)"),
                    bar.right() + em * (BarLabelLines - 1.2), bar);

    detail::PaintHeader(painter, rect, style, plot.title, {});
    painter.restore();
}

QByteArray EncodeSpectrogram(const SpectrogramPlot& plot, PictureFormat format)
{
    // The lambda refers to plot, which is enough because EncodePicture calls it before returning.
    return EncodePicture(SpectrogramSize, plot.title, format,
                         [&plot](QPaintDevice& device, bool scale) { PaintTo(device, plot, scale); });
}

bool SaveSpectrogram(const QString& path, const SpectrogramPlot& plot, QString* error)
{
    return SavePicture(
        path, SpectrogramSize, plot.title, [&plot](QPaintDevice& device, bool scale) { PaintTo(device, plot, scale); },
        error);
}

}  // namespace drawing
