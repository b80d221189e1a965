#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include <QPainter>
#include <QRect>
#include <QRectF>

#include "analysis/envelope_column.h"
#include "drawing/style.h"

namespace drawing {

// A whole file (or the part of it in view) as a min/max envelope, with the
// 640-frame stretch as a highlighted band. The columns cover the frames
// [first, first + frames) evenly, in order (as analysis/envelope_column.h lays
// them); there need not be one per pixel.
struct OverviewPlot {
    std::shared_ptr<const std::vector<analysis::EnvelopeColumn>> columns;  // shared; may be null
    std::int64_t first = 0;
    std::int64_t frames = 0;
    std::int64_t stretchStart = 0;  // the band covers stretchStart..stretchStart+639
    int rate = 0;                   // > 0: the axis in seconds, else in frames
    PlotStyle style;
    // Frames from here on could not be read: no envelope there, the area hatched as unreadable.
    std::int64_t readable = std::numeric_limits<std::int64_t>::max();
};

// Frames run left to right across the area, values -32768..32767 bottom to top.
class OverviewMapping {
public:
    OverviewMapping(const QRect& area, std::int64_t first, std::int64_t frames);

    QRect Area() const { return area_; }
    double X(std::int64_t frame) const;    // the left edge of the frame
    std::int64_t FrameAt(double x) const;  // clamped to the frames in view
    int Y(int value) const;
    // The stretch's band, at least one pixel wide, clipped to the area.
    QRect Band(std::int64_t stretchStart) const;

private:
    QRect area_;
    std::int64_t first_;
    std::int64_t frames_;
};

OverviewMapping MapOverview(const OverviewPlot& plot, const QRectF& rect);
void PaintOverview(QPainter& painter, const QRectF& rect, const OverviewPlot& plot);

}  // namespace drawing
