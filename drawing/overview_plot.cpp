/*
 * Draws the minimum and maximum of a long run of frames as one vertical line per pixel column,
 * with the analysed stretch marked as a band. OverviewMapping holds the arithmetic between frames,
 * values and pixels, and MapOverview builds it from the same plot and rectangle as the painting,
 * so a caller can turn a pixel back into a frame. PaintOverview works in layers, from the
 * background up to the axes and the header.
 */
#include "drawing/overview_plot.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include <QCoreApplication>

#include "analysis/constants.h"
#include "drawing/axes.h"
#include "drawing/unreadable.h"

namespace drawing {

namespace {

// The top value and the distance from it down to -32768, so the two extremes fall exactly on the
// top and bottom rows.
constexpr double TopValue = 32767.0;
constexpr double ValueSpan = 65535.0;

}  // namespace

// At least one frame, so that X can divide by frames_ and FrameAt has a valid upper bound of
// frames_ - 1.
OverviewMapping::OverviewMapping(const QRect& area, std::int64_t first, std::int64_t frames)
    : area_(area), first_(first), frames_(std::max<std::int64_t>(frames, 1))
{}

// x = left + (frame - first) * width / frames
double OverviewMapping::X(std::int64_t frame) const
{
    // With left 50, width 640, first 1000 and 6400 frames, frame 1640 lies at 50 + 640 * 640 /
    // 6400 = 114.
    return area_.left() + double(frame - first_) * double(area_.width()) / double(frames_);
}

std::int64_t OverviewMapping::FrameAt(double x) const
{
    // Clamped twice: first as a double, since converting one that is out of range for the integer
    // is undefined, then as an integer to the last frame in view. In the example of X, 114 gives
    // back frame 1640.
    const double frame = std::floor((x - area_.left()) * double(frames_) / double(area_.width()));
    return first_ + std::clamp(static_cast<std::int64_t>(std::clamp(frame, -1.0, double(frames_))), std::int64_t{0},
                               frames_ - 1);
}

// y = top + round((32767 - v) / 65535 * (height - 1))
int OverviewMapping::Y(int value) const
{
    // In an area 101 rows high, 32767 is at row 0, 0 at row 50 and -32768 at row 100.
    return area_.top() + static_cast<int>(std::lround((TopValue - value) / ValueSpan * double(area_.height() - 1)));
}

QRect OverviewMapping::Band(std::int64_t stretchStart) const
{
    const int left = static_cast<int>(std::floor(X(stretchStart)));
    // The right edge is inclusive, hence the - 1. At 64 frames per pixel a stretch from frame 0
    // ends at X = 10 and covers columns 0..9; at 1000 per pixel it still gets one column.
    const int right = std::max(left, static_cast<int>(std::ceil(X(stretchStart + analysis::SampleCount))) - 1);
    return QRect(QPoint(left, area_.top()), QPoint(right, area_.bottom())).intersected(area_);
}

OverviewMapping MapOverview(const OverviewPlot& plot, const QRectF& rect)
{
    return OverviewMapping(detail::DataArea(rect, plot.style, false), plot.first, plot.frames);
}

void PaintOverview(QPainter& painter, const QRectF& rect, const OverviewPlot& plot)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const OverviewMapping mapping = MapOverview(plot, rect);
    const QRect area = mapping.Area();

    // Frames or seconds from the first frame in view.
    std::vector<detail::Tick> xTicks;
    // Without a rate the unit is 1, so the same code counts in frames.
    const double unit = plot.rate > 0 ? double(plot.rate) : 1.0;
    const double from = double(plot.first) / unit;
    const double to = double(plot.first + plot.frames) / unit;
    // Asks for one tick per six font sizes of width, and for at least two: 1440 pixels at a font
    // of 20 give 12.
    const double step = detail::NiceStep(from, to, std::max(2, area.width() / (plot.style.fontPixelSize * 6)));
    for (const double v : detail::Ticks(from, to, step))
        xTicks.push_back({mapping.X(static_cast<std::int64_t>(std::llround(v * unit))), detail::NumberText(v)});
    std::vector<detail::Tick> yTicks;
    for (const int v : {-32768, 0, 32767})
        yTicks.push_back({double(mapping.Y(v)), detail::NumberText(v)});

    // The order matters: the band lies under the envelope, and its edges are drawn after the
    // envelope to stay visible.
    detail::PaintBackground(painter, rect, area, xTicks, yTicks);
    const QRect band = mapping.Band(plot.stretchStart);
    // The frames are tested as well as the pixels. With frames 0 and the stretch starting at
    // first, the mapping, which counts at least one frame, would give a band over the whole area.
    const bool bandVisible = !band.isEmpty() && plot.stretchStart + analysis::SampleCount > plot.first &&
                             plot.stretchStart < plot.first + plot.frames;
    if (bandVisible)
        painter.fillRect(band, QColor::fromRgb(BandColor));

    // Each pixel column shows the extremes of the columns it covers, up to the first unreadable frame.
    const std::span<const analysis::EnvelopeColumn> columns =
        plot.columns ? std::span<const analysis::EnvelopeColumn>(*plot.columns) :
                       std::span<const analysis::EnvelopeColumn>();
    const auto count = static_cast<std::int64_t>(columns.size());
    const bool partly = plot.readable < plot.first + plot.frames;
    // The first column not to draw, so right + 1 means that all are drawn. With left 50, width
    // 1000, 10000 frames from 0 and readable 2500 it is 300: the envelope fills 50..299 and the
    // hatching starts at 300.
    const int readableRight =
        partly ? std::clamp(static_cast<int>(std::floor(mapping.X(plot.readable))), area.left(), area.right() + 1) :
                 area.right() + 1;
    if (count > 0) {
        painter.setPen(detail::TracePen(EnvelopeColor));
        for (int px = 0; area.left() + px < readableRight; ++px) {
            // For 3000 columns on 1000 pixels, pixel 2 takes columns 6, 7 and 8. For 500 columns,
            // pixels 2 and 3 both show column 1, as end is at least begin + 1. Since px stays
            // below the width, no index reaches count.
            const std::int64_t begin = std::int64_t{px} * count / area.width();
            const std::int64_t end = std::max(begin + 1, (std::int64_t{px} + 1) * count / area.width());
            int low = columns[static_cast<std::size_t>(begin)].min;
            int high = columns[static_cast<std::size_t>(begin)].max;
            for (std::int64_t c = begin + 1; c < end; ++c) {
                low = std::min<int>(low, columns[static_cast<std::size_t>(c)].min);
                high = std::max<int>(high, columns[static_cast<std::size_t>(c)].max);
            }
            painter.drawLine(area.left() + px, mapping.Y(high), area.left() + px, mapping.Y(low));
        }
    }
    if (partly)
        PaintUnreadable(painter, QRect(QPoint(readableRight, area.top()), area.bottomRight()), plot.style);
    if (bandVisible) {
        painter.setPen(detail::TracePen(HighlightColor));
        painter.drawLine(band.left(), band.top(), band.left(), band.bottom());
        painter.drawLine(band.right(), band.top(), band.right(), band.bottom());
    }

    detail::PaintBottomAxis(painter, area, plot.style, xTicks,
                            plot.rate > 0 ? QCoreApplication::translate("drawing", "time (s)") :
                                            QCoreApplication::translate("drawing", "frame"));
    detail::PaintLeftAxis(painter, rect, area, plot.style, yTicks, QString());
    // The legend keeps this entry even when the band is out of view.
    const std::vector<detail::LegendItem> legend{
        {BandColor, QCoreApplication::translate("drawing", "the 640 frames analysed"), true},
    };
    detail::PaintHeader(painter, rect, plot.style, QCoreApplication::translate("drawing", "Overview"), legend);
    painter.restore();
}

}  // namespace drawing
