/*
 * Builds the font and the scaled style for plots, with text sized in pixels.
 */
#include "drawing/style.h"

#include <algorithm>
#include <cmath>

namespace drawing {

QFont PlotFont(const PlotStyle& style)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(style.fontPixelSize);
    return font;
}

PlotStyle ScaledStyle(double factor)
{
    PlotStyle style;
    // Rounds to the nearest pixel: 1.5 gives 18.
    style.fontPixelSize = std::max(1, static_cast<int>(std::lround(DefaultFontPixelSize * factor)));
    return style;
}

}  // namespace drawing
