/*
 * Draws the RMS error of a rebuild against its number of sinusoids, one curve for each order, on a
 * logarithmic vertical scale. MapErrors picks whole decades around the sweep's values and fits
 * them to the data area; PaintErrors takes its grid, ticks, marker and curves through that one
 * mapping, so they line up. Equal plot and rect give an equal mapping, which lets NAt turn a
 * position back into N. Without a sweep the axes and legend are still drawn, on a fixed one-decade
 * scale.
 */
#include "drawing/error_plot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <QCoreApplication>
#include <QPolygon>

#include "analysis/constants.h"
#include "drawing/axes.h"
#include "drawing/figure.h"

namespace drawing {

namespace {

using analysis::HighestHarmonic;
using analysis::Order;

constexpr double EmptyFloor = 0.1;
constexpr double EmptyCeiling = 1.0;

// Decades enclosing every positive RMS of both orders.
std::pair<double, double> DecadesOf(const analysis::ErrorSweep* sweep)
{
    double low = std::numeric_limits<double>::infinity();
    double high = 0.0;
    if (sweep) {
        for (const Order order : analysis::BothOrders) {
            for (int n = 1; n <= HighestHarmonic; ++n) {
                const double rms = sweep->Point(order, n).rms;
                // Zero has no logarithm: it stays out of the scale, and Y puts it on the bottom
                // edge.
                if (rms > 0.0) {
                    low = std::min(low, rms);
                    high = std::max(high, rms);
                }
            }
        }
    }
    if (!(high > 0.0))
        return {EmptyFloor, EmptyCeiling};
    // Errors from 3 to 450 give a scale of 1 to 1000.
    double floorRms = std::pow(10.0, std::floor(std::log10(low)));
    double ceilingRms = std::pow(10.0, std::ceil(std::log10(high)));
    // When every positive error is exactly 100, both ends come out as 100; the ceiling then goes
    // to 1000, since Y divides by the span.
    if (!(ceilingRms > floorRms))
        ceilingRms = floorRms * 10.0;
    return {floorRms, ceilingRms};
}

QPolygon Curve(const ErrorMapping& mapping, const analysis::ErrorSweep& sweep, Order order)
{
    QPolygon points;
    points.reserve(HighestHarmonic);
    for (int n = 1; n <= HighestHarmonic; ++n)
        points.append(mapping.ToPixel(n, sweep.Point(order, n).rms));
    return points;
}

QRgb CurveColor(Order order)
{
    return order == Order::ByAmplitude ? ByAmplitudeCurveColor : ByHarmonicCurveColor;
}

}  // namespace

ErrorMapping::ErrorMapping(const QRect& area, double floorRms, double ceilingRms)
    : area_(area), floor_(floorRms), ceiling_(ceilingRms)
{}

// x = left + round((n - 1)(width - 1) / 319)
int ErrorMapping::X(int n) const
{
    return area_.left() +
           static_cast<int>(std::lround(double(n - 1) * double(area_.width() - 1) / double(HighestHarmonic - 1)));
}

// y = top + round(log(ceiling / rms) / log(ceiling / floor) * (height - 1))
int ErrorMapping::Y(double rms) const
{
    // Negated so that NaN lands on the bottom edge too, along with zero and everything else at or
    // below the floor, before any logarithm is taken.
    if (!(rms > floor_))
        return area_.bottom();
    // With 1 to 1000 over 301 rows, an RMS of 10 gives (3 - 1) / 3 and lies 200 rows below the
    // top.
    const double fraction =
        std::clamp((std::log10(ceiling_) - std::log10(rms)) / (std::log10(ceiling_) - std::log10(floor_)), 0.0, 1.0);
    return area_.top() + static_cast<int>(std::lround(fraction * double(area_.height() - 1)));
}

QPoint ErrorMapping::ToPixel(int n, double rms) const
{
    return QPoint(X(n), Y(rms));
}

int ErrorMapping::NAt(double x) const
{
    // X solved for n. DataArea keeps the width at 2 or more, so the divisor is not zero; positions
    // left or right of the area end up at the first or last N.
    const double n = 1.0 + (x - area_.left()) * double(HighestHarmonic - 1) / double(area_.width() - 1);
    return static_cast<int>(std::clamp(std::lround(n), 1L, long{HighestHarmonic}));
}

ErrorMapping MapErrors(const ErrorPlot& plot, const QRectF& rect)
{
    const auto [floorRms, ceilingRms] = DecadesOf(plot.sweep.get());
    return ErrorMapping(detail::DataArea(rect, plot.style, false), floorRms, ceilingRms);
}

void PaintErrors(QPainter& painter, const QRectF& rect, const ErrorPlot& plot)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const ErrorMapping mapping = MapErrors(plot, rect);
    const QRect area = mapping.Area();

    std::vector<detail::Tick> xTicks;
    xTicks.push_back({double(mapping.X(1)), QStringLiteral("1")});
    for (int n = 40; n <= HighestHarmonic; n += 40)
        xTicks.push_back({double(mapping.X(n)), QString::number(n)});

    // Decades, and 2 and 5 between them while there are few decades; on the
    // share scale the decades are of percent, each at the RMS it stands for.
    std::vector<detail::Tick> yTicks;
    const bool share = plot.signalRms > 0.0;
    const double perUnit = share ? plot.signalRms / 100.0 : 1.0;  // the RMS of one tick unit
    const double low = mapping.FloorRms() / perUnit;
    const double high = mapping.CeilingRms() / perUnit;
    // A signal RMS of 5000 makes one percent 50, so a scale of 1 to 1000 runs from 0.02 to 20
    // percent, and 0.1, 1 and 10 get the decade ticks. The 1e-9 keeps a decade at either end when
    // its logarithm is a rounding error off.
    const int firstExponent = static_cast<int>(std::ceil(std::log10(low) - 1e-9));
    const int lastExponent = static_cast<int>(std::floor(std::log10(high) + 1e-9));
    const int decades = std::max(0, lastExponent - firstExponent);
    // One label per two font heights: 300 pixels at font size 12 hold 12, so up to four decades
    // get the 2 and 5.
    const int roomFor = std::max(2, area.height() / (plot.style.fontPixelSize * 2));
    for (int k = 0; k <= decades; ++k) {
        const double decade = std::pow(10.0, firstExponent + k);
        yTicks.push_back({double(mapping.Y(decade * perUnit)), detail::NumberText(decade)});
        if (k < decades && decades * 3 <= roomFor) {
            for (const double factor : {2.0, 5.0})
                yTicks.push_back({double(mapping.Y(decade * factor * perUnit)), detail::NumberText(decade * factor)});
        }
    }

    detail::PaintBackground(painter, rect, area, xTicks, yTicks);
    if (plot.n >= 1 && plot.n <= HighestHarmonic) {
        painter.setPen(detail::TracePen(HighlightColor));
        painter.drawLine(mapping.X(plot.n), area.top(), mapping.X(plot.n), area.bottom());
    }
    if (plot.sweep) {
        const Order other = plot.order == Order::ByAmplitude ? Order::ByHarmonic : Order::ByAmplitude;
        // The chosen order goes last, so its curve lies on top where the two meet.
        for (const Order order : {other, plot.order}) {
            detail::PaintTrace(painter, Curve(mapping, *plot.sweep, order), CurveColor(order), plot.style.lineWidth);
        }
    }

    detail::PaintBottomAxis(painter, area, plot.style, xTicks,
                            QCoreApplication::translate("drawing", "N (sinusoids in the rebuild)"));
    detail::PaintLeftAxis(painter, rect, area, plot.style, yTicks,
                          share ? QCoreApplication::translate("drawing", "RMS error, % of the signal (log scale)") :
                                  QCoreApplication::translate("drawing", "RMS error (log scale)"));

    std::vector<detail::LegendItem> legend{
        {ByHarmonicCurveColor, OrderName(analysis::Order::ByHarmonic)},
        {ByAmplitudeCurveColor, OrderName(analysis::Order::ByAmplitude)},
    };
    // Last in the legend, so PaintHeader drops it first when room runs out.
    if (plot.n >= 1 && plot.n <= HighestHarmonic)
        legend.push_back({HighlightColor, QCoreApplication::translate("drawing", "N = %1").arg(plot.n)});
    detail::PaintHeader(painter, rect, plot.style, QCoreApplication::translate("drawing", "RMS error"), legend);
    painter.restore();
}

}  // namespace drawing
