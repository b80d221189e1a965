#pragma once

#include <QColor>
#include <QRect>
#include <QRgb>

#include "analysis/sample_block.h"
#include "window/canvas.h"

namespace window {

inline constexpr int PlotWidth = 640;
inline constexpr int PlotHeight = 480;
inline constexpr int ControlStripHeight = 40;  // rows of the controls, never restored
inline constexpr int PlotBaseline = 240;       // row of the value 0
inline constexpr int PlotDivisor = 100;        // sample units per row

inline constexpr QRgb clBlack = 0xff000000;
inline constexpr QRgb clBlue = 0xff0000ff;

inline constexpr QRect SnapshotRect{0, 0, PlotWidth, PlotHeight};
inline constexpr QRect RestoredBand{0, ControlStripHeight, PlotWidth, PlotHeight - ControlStripHeight};

// Integer division truncates toward zero, so -99..99 all share the baseline.
// Positive values go down, like screen rows: the plots have always been read
// that way, and flipping them would turn every trace upside down.
constexpr int PlotY(int value)
{
    return value / PlotDivisor + PlotBaseline;
}

// The trace of a block: position j at column j, from position 1 to 640.
void DrawPolyline(Canvas& canvas, const analysis::SampleBlock& block, QRgb color);

}  // namespace window
