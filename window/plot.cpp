/*
 * Joins a block's samples into one trace, placing the pen on position 1 first so no stray line
 * leads in.
 */
#include "window/plot.h"

#include "analysis/constants.h"

namespace window {

void DrawPolyline(Canvas& canvas, const analysis::SampleBlock& block, QRgb color)
{
    canvas.SetPenColor(QColor::fromRgb(color));
    canvas.MoveTo(1, PlotY(block[1]));
    for (int j = 2; j <= analysis::SampleCount; ++j)
        canvas.LineTo(j, PlotY(block[j]));
}

}  // namespace window
