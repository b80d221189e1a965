#pragma once

#include <memory>

#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QRectF>

#include "analysis/sample_block.h"
#include "drawing/style.h"

namespace drawing {

enum class ValueRange {
    Fitted,     // the values shown, with a little room
    Full16Bit,  // -32768..32767
};

// The 640 samples of a stretch: the source in black, its rebuild in blue over
// it, and optionally the residual (source - rebuild) in red beneath both.
// The plot shares the blocks it draws, so that it cannot outlive them.
struct SignalPlot {
    std::shared_ptr<const analysis::SampleBlock> source;   // may be null
    std::shared_ptr<const analysis::SampleBlock> rebuilt;  // may be null
    bool showResidual = false;                             // drawn only when both blocks are given
    ValueRange range = ValueRange::Fitted;
    int rate = 0;  // frames per second; > 0 adds a time axis in ms above the plot
    PlotStyle style;
};

// Where values land: position 1..640 runs left to right across the area, the
// value axis points up. Points are whole pixels, the ones the traces pass through.
class SignalMapping {
public:
    SignalMapping(const QRect& area, double low, double high);

    QRect Area() const { return area_; }
    double Low() const { return low_; }    // value at the bottom row
    double High() const { return high_; }  // value at the top row

    QPoint ToPixel(int position, double value) const;
    int X(int position) const;
    int Y(double value) const;       // not clamped: values beyond the range leave the area
    int PositionAt(double x) const;  // nearest position, clamped to 1..640
    double ValueAt(double y) const;

private:
    QRect area_;
    double low_;
    double high_;
};

SignalMapping MapSignal(const SignalPlot& plot, const QRectF& rect);
void PaintSignal(QPainter& painter, const QRectF& rect, const SignalPlot& plot);

}  // namespace drawing
