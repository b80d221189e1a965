#pragma once

#include <memory>

#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QRectF>

#include "analysis/sweep.h"
#include "drawing/style.h"

namespace drawing {

// The RMS error of the rebuild against N = 1..320 for both orders, on a log
// scale, with a legend and N marked by a vertical line.
struct ErrorPlot {
    std::shared_ptr<const analysis::ErrorSweep> sweep;    // shared with its decomposition; may be null
    int n = 0;                                            // 1..320 marks N; 0 marks nothing
    analysis::Order order = analysis::Order::ByHarmonic;  // its curve is drawn last, on top
    PlotStyle style;
    // Above 0: the RMS of the signal, and the left axis reads the error as a
    // percentage of it (the same curves, the ticks at whole decades of percent).
    double signalRms = 0.0;
};

// N runs left to right, log10(rms) up. An RMS of 0 (an exact rebuild) has no
// logarithm: it is drawn on the bottom row.
class ErrorMapping {
public:
    ErrorMapping(const QRect& area, double floorRms, double ceilingRms);

    QRect Area() const { return area_; }
    double FloorRms() const { return floor_; }      // at the bottom row, a power of ten
    double CeilingRms() const { return ceiling_; }  // at the top row, a power of ten

    QPoint ToPixel(int n, double rms) const;
    int X(int n) const;
    int Y(double rms) const;  // clamped to the area
    int NAt(double x) const;  // nearest N, clamped to 1..320

private:
    QRect area_;
    double floor_;
    double ceiling_;
};

ErrorMapping MapErrors(const ErrorPlot& plot, const QRectF& rect);
void PaintErrors(QPainter& painter, const QRectF& rect, const ErrorPlot& plot);

}  // namespace drawing
