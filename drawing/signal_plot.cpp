/*
 * Draws a block of samples, its rebuild and their difference as traces over a shared value axis.
 * MapSignal first scans the blocks for the value range and fixes the geometry, and PaintSignal
 * takes all positions of ticks and traces from that mapping. Callers can use the same mapping to
 * turn a pixel back into a position or value. Either block may be missing, and then its trace and
 * legend entry are left out.
 */
#include "drawing/signal_plot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <QCoreApplication>
#include <QPolygon>

#include "analysis/constants.h"
#include "drawing/axes.h"

namespace drawing {

namespace {

using analysis::SampleBlock;
using analysis::SampleCount;

constexpr double FullLow = -32768.0;
constexpr double FullHigh = 32767.0;
constexpr double FitRoom = 0.06;         // of the span, above and below the values
constexpr double FlatHalfRange = 100.0;  // a constant block still gets a readable axis
constexpr int PositionTickStep = 80;     // an eighth of the block

// The one test used for the range, the trace and the legend, so that they agree. It also guards
// the dereferences in Residual.
bool ShowsResidual(const SignalPlot& plot)
{
    return plot.showResidual && plot.source && plot.rebuilt;
}

int Residual(const SampleBlock& source, const SampleBlock& rebuilt, int position)
{
    // Subtracted as int because the difference of two 16-bit samples can reach 65535 either way.
    // The braces refuse an element type that might not fit an int.
    return int{source[position]} - int{rebuilt[position]};
}

// low..high of every value drawn, with room; Full16Bit ignores the data.
std::pair<double, double> ValueRangeOf(const SignalPlot& plot)
{
    if (plot.range == ValueRange::Full16Bit)
        return {FullLow, FullHigh};
    // Starting with low above high marks that no value has been taken yet.
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    const auto take = [&](double v) {
        low = std::min(low, v);
        high = std::max(high, v);
    };
    for (int j = 1; j <= SampleCount; ++j) {
        if (plot.source)
            take((*plot.source)[j]);
        if (plot.rebuilt)
            take((*plot.rebuilt)[j]);
        if (ShowsResidual(plot))
            take(Residual(*plot.source, *plot.rebuilt, j));
    }
    // Still inverted, so neither block was given.
    if (low > high)
        return {-FlatHalfRange, FlatHalfRange};
    // Keeps high - low away from zero, by which Y divides: a block of only 500s gets the range
    // 400..600.
    if (high - low < 1.0) {
        return {low - FlatHalfRange, high + FlatHalfRange};
    }
    // Values from -1000 to 1000 get 0.06 * 2000 = 120 more at each end, so the axis runs from
    // -1120 to 1120.
    const double room = (high - low) * FitRoom;
    return {low - room, high + room};
}

// One point per position, in order. In an area narrower than 640 pixels neighbouring points share
// a column.
QPolygon Trace(const SignalMapping& mapping, const auto& valueAt)
{
    QPolygon points;
    points.reserve(SampleCount);
    for (int j = 1; j <= SampleCount; ++j)
        points.append(mapping.ToPixel(j, valueAt(j)));
    return points;
}

}  // namespace

SignalMapping::SignalMapping(const QRect& area, double low, double high) : area_(area), low_(low), high_(high) {}

// x = left + round((j - 1)(width - 1) / 639)
int SignalMapping::X(int position) const
{
    // Position 1 falls on the first column and 640 on the last. At a width of 1279 the positions
    // are 1278 / 639 = 2 pixels apart.
    return area_.left() +
           static_cast<int>(std::lround(double(position - 1) * double(area_.width() - 1) / double(SampleCount - 1)));
}

// y = top + round((high - v) / (high - low) * (height - 1))
int SignalMapping::Y(double value) const
{
    // Needs high_ above low_. With a range of -1120..1120 on 225 rows, 560 is a quarter of the way
    // down, at row 56, and 0 is at row 112.
    return area_.top() + static_cast<int>(std::lround((high_ - value) / (high_ - low_) * double(area_.height() - 1)));
}

QPoint SignalMapping::ToPixel(int position, double value) const
{
    return QPoint(X(position), Y(value));
}

int SignalMapping::PositionAt(double x) const
{
    // The inverse of X, for an area wider than one pixel: at a width of 1279, left + 4 gives
    // position 3.
    const double position = 1.0 + (x - area_.left()) * double(SampleCount - 1) / double(area_.width() - 1);
    // std::clamp wants its three arguments in one type, and lround returns long.
    return static_cast<int>(std::clamp(std::lround(position), 1L, long{SampleCount}));
}

double SignalMapping::ValueAt(double y) const
{
    // The inverse of Y but for the rounding, and likewise not clamped.
    return high_ - (y - area_.top()) / double(area_.height() - 1) * (high_ - low_);
}

SignalMapping MapSignal(const SignalPlot& plot, const QRectF& rect)
{
    // Each call goes through the whole of both blocks unless the range is Full16Bit.
    const auto [low, high] = ValueRangeOf(plot);
    return SignalMapping(detail::DataArea(rect, plot.style, plot.rate > 0), low, high);
}

void PaintSignal(QPainter& painter, const QRectF& rect, const SignalPlot& plot)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const SignalMapping mapping = MapSignal(plot, rect);
    const QRect area = mapping.Area();

    std::vector<detail::Tick> xTicks;
    // Position 1 gets its own tick because the regular ones start at 80 and run to 640.
    xTicks.push_back({double(mapping.X(1)), QStringLiteral("1")});
    for (int j = PositionTickStep; j <= SampleCount; j += PositionTickStep)
        xTicks.push_back({double(mapping.X(j)), QString::number(j)});

    std::vector<detail::Tick> yTicks;
    // One label per three font sizes of height, at least two: 360 rows at a font of 20 give 6.
    const int valueTicks = std::max(2, area.height() / (plot.style.fontPixelSize * 3));
    const double step = detail::NiceStep(mapping.Low(), mapping.High(), valueTicks);
    for (const double v : detail::Ticks(mapping.Low(), mapping.High(), step))
        yTicks.push_back({double(mapping.Y(v)), detail::NumberText(v)});

    std::vector<detail::Tick> msTicks;
    if (plot.rate > 0) {
        // position j is (j - 1) / rate seconds after the first.
        const double lastMs = double(SampleCount - 1) * 1000.0 / plot.rate;
        const double msStep = detail::NiceStep(0.0, lastMs, std::max(2, area.width() / (plot.style.fontPixelSize * 5)));
        // Milliseconds are turned into positions, then into pixels. At a rate of 8000, 10 ms is 80
        // positions after the first, which is 160 pixels at 2 pixels per position.
        const double pixelsPerPosition = double(area.width() - 1) / double(SampleCount - 1);
        for (const double ms : detail::Ticks(0.0, lastMs, msStep))
            msTicks.push_back({area.left() + ms * plot.rate / 1000.0 * pixelsPerPosition, detail::NumberText(ms)});
    }

    detail::PaintBackground(painter, rect, area, xTicks, yTicks);
    // A line at zero only when zero lies strictly inside the range; otherwise Y(0) would be on the
    // border or outside the area.
    if (mapping.Low() < 0.0 && mapping.High() > 0.0) {
        painter.setPen(detail::TracePen(detail::ZeroLineColor));
        painter.drawLine(area.left(), mapping.Y(0.0), area.right(), mapping.Y(0.0));
    }

    // Y does not clamp, and with Full16Bit a residual can exceed the axis, so the traces are
    // clipped. The inner save and restore lift the clip again before the axes are written outside
    // the area.
    painter.save();
    painter.setClipRect(area);
    const int width = plot.style.lineWidth;
    if (ShowsResidual(plot)) {
        const auto residual = [&](int j) { return Residual(*plot.source, *plot.rebuilt, j); };
        detail::PaintTrace(painter, Trace(mapping, residual), ResidualColor, width);
    }
    // Later traces cover earlier ones: the residual lies lowest and the rebuild on top of the
    // source.
    if (plot.source)
        detail::PaintTrace(painter, Trace(mapping, [&](int j) { return (*plot.source)[j]; }), SourceColor, width);
    if (plot.rebuilt)
        detail::PaintTrace(painter, Trace(mapping, [&](int j) { return (*plot.rebuilt)[j]; }), RebuildColor, width);
    painter.restore();

    detail::PaintBottomAxis(painter, area, plot.style, xTicks,
                            QCoreApplication::translate("drawing", "position (samples)"));
    detail::PaintLeftAxis(painter, rect, area, plot.style, yTicks, QCoreApplication::translate("drawing", "value"));
    if (plot.rate > 0)
        detail::PaintTopAxis(painter, area, plot.style, msTicks, QCoreApplication::translate("drawing", "ms"));

    // Listed with the source first, which is not the order of painting.
    std::vector<detail::LegendItem> legend;
    if (plot.source)
        legend.push_back({SourceColor, QCoreApplication::translate("drawing", "source")});
    if (plot.rebuilt)
        legend.push_back({RebuildColor, QCoreApplication::translate("drawing", "rebuild")});
    if (ShowsResidual(plot))
        legend.push_back({ResidualColor, QCoreApplication::translate("drawing", "residual")});
    detail::PaintHeader(painter, rect, plot.style, QCoreApplication::translate("drawing", "Signal"), legend);
    painter.restore();
}

}  // namespace drawing
