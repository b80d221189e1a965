/*
 * Draws into the pixels of a borrowed image and reads them back for copies between canvases. Lines
 * go through PlotLine, copies through a QPainter; both keep to the clip region, and the touched
 * rectangle then goes to Changed, which tells the listener. The pen position carries over between
 * LineTo calls, so a chain of them makes a connected trace.
 */
#include "window/image_canvas.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include <QPainter>
#include <QPen>

namespace window {

ImageCanvas::ImageCanvas(QImage& image, ChangeListener onChange) : image_(image), onChange_(std::move(onChange)) {}

void ImageCanvas::SetClipRegion(const QRegion& region)
{
    clip_ = region;
    clipped_ = true;
}

void ImageCanvas::ClearClipRegion()
{
    clip_ = QRegion();
    clipped_ = false;
}

void ImageCanvas::SetPenColor(QColor color)
{
    penColor_ = color;
}

QColor ImageCanvas::PenColor() const
{
    return penColor_;
}

void ImageCanvas::MoveTo(int x, int y)
{
    penPosition_ = QPoint(x, y);
}

void ImageCanvas::LineTo(int x, int y)
{
    const QPoint target(x, y);
    PlotLine(penPosition_, target);
    // QRect wants its top left and bottom right corners, so the ends are sorted for lines running
    // left or up.
    Changed(QRect(QPoint(std::min(penPosition_.x(), x), std::min(penPosition_.y(), y)),
                  QPoint(std::max(penPosition_.x(), x), std::max(penPosition_.y(), y))));
    penPosition_ = target;
}

// Bresenham's one-pixel line, both ends included, written straight into the
// pixels: a painter per segment would cost more than the whole decomposition.
// Points off the image or outside the clip are skipped, never moved.
void ImageCanvas::PlotLine(QPoint from, QPoint to)
{
    if (image_.isNull())
        return;
    Q_ASSERT(image_.depth() == 32);
    const QRgb rgb = penColor_.rgb();
    const QRect bounds = image_.rect();
    const int dx = std::abs(to.x() - from.x());
    const int dy = -std::abs(to.y() - from.y());
    const int sx = from.x() < to.x() ? 1 : -1;
    const int sy = from.y() < to.y() ? 1 : -1;
    int error = dx + dy;
    for (QPoint p = from;;) {
        if (bounds.contains(p) && (!clipped_ || clip_.contains(p)))
            reinterpret_cast<QRgb*>(image_.scanLine(p.y()))[p.x()] = rgb;
        if (p == to)
            break;
        // Both tests use the error from before either step, so one pass can move diagonally. From
        // (0,0) to (3,1) the error starts at 2 and the points are (0,0), (1,0), (2,1), (3,1).
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            p.rx() += sx;
        }
        if (twice <= dx) {
            error += dx;
            p.ry() += sy;
        }
    }
}

void ImageCanvas::CopyRect(const QRect& dest, const Canvas& source, const QRect& sourceRect)
{
    // Taken as a separate image before the painter opens, so source may be this very canvas, even
    // with overlapping rectangles.
    const QImage pixels = source.Pixels(sourceRect);
    if (!image_.isNull()) {
        QPainter painter(&image_);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        if (clipped_)
            painter.setClipRegion(clip_);
        painter.drawImage(dest.topLeft(), pixels);
    }
    Changed(dest);
}

QImage ImageCanvas::Pixels(const QRect& rect) const
{
    return image_.copy(rect).convertToFormat(QImage::Format_RGB32);
}

void ImageCanvas::Changed(const QRect& rect) const
{
    // The clip region is not taken off here, so the listener may hear of more than was drawn.
    const QRect visible = rect.intersected(image_.rect());
    if (onChange_ && !visible.isEmpty())
        onChange_(visible);
}

}  // namespace window
