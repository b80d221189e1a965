#include "drawing/unreadable.h"

#include <algorithm>

#include <QCoreApplication>
#include <QFontMetrics>

#include "drawing/axes.h"

namespace drawing {

namespace {

// Hatch lines this many pixels apart, in units of the font size.
constexpr double HatchSpacingLines = 0.6;
// Padding around the label, in units of the font size.
constexpr double LabelPaddingLines = 0.3;

}  // namespace

void PaintUnreadable(QPainter& painter, const QRect& region, const PlotStyle& style)
{
    if (region.isEmpty())
        return;
    painter.save();
    painter.setClipRect(region);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(region, QColor::fromRgb(BackgroundColor));
    painter.setPen(detail::TracePen(UnreadableColor));
    // Lines rising to the right at 45 degrees, from the region's bottom-left corner on.
    const int spacing = std::max(4, static_cast<int>(style.fontPixelSize * HatchSpacingLines));
    for (int offset = 0; offset < region.width() + region.height(); offset += spacing) {
        const QPoint from(region.left() + offset, region.bottom());
        painter.drawLine(from, from + QPoint(region.height(), -region.height()));
    }
    const QString label = QCoreApplication::translate("drawing", "unreadable");
    painter.setFont(PlotFont(style));
    const QFontMetrics metrics(painter.font());
    const int padding = static_cast<int>(style.fontPixelSize * LabelPaddingLines);
    QRect box = metrics.boundingRect(label).adjusted(-padding, -padding, padding, padding);
    if (box.width() <= region.width() && box.height() <= region.height()) {
        box.moveCenter(region.center());
        painter.fillRect(box, QColor::fromRgb(BackgroundColor));
        painter.setPen(QColor::fromRgb(UnreadableColor));
        painter.drawText(box, Qt::AlignCenter, label);
    }
    painter.restore();
}

}  // namespace drawing
