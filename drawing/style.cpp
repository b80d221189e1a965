#include "drawing/style.h"

namespace drawing {

QFont PlotFont(const PlotStyle& style)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(style.fontPixelSize);
    return font;
}

}  // namespace drawing
