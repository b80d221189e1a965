#include "window/image_canvas.h"

#include <algorithm>
#include <utility>

#include <QPainter>
#include <QPen>

namespace window {

ImageCanvas::ImageCanvas(QImage& image, ChangeListener onChange)
    : image_(image), onChange_(std::move(onChange)) {}

void ImageCanvas::SetClipRegion(const QRegion& region) {
    clip_ = region;
    clipped_ = true;
}

void ImageCanvas::ClearClipRegion() {
    clip_ = QRegion();
    clipped_ = false;
}

void ImageCanvas::SetPenColor(QColor color) { penColor_ = color; }

QColor ImageCanvas::PenColor() const { return penColor_; }

void ImageCanvas::MoveTo(int x, int y) { penPosition_ = QPoint(x, y); }

void ImageCanvas::LineTo(int x, int y) {
    const QPoint target(x, y);
    if (!image_.isNull()) {
        QPainter painter(&image_);
        painter.setRenderHint(QPainter::Antialiasing, false);
        if (clipped_)
            painter.setClipRegion(clip_);
        // A one-pixel solid line whose square cap keeps the end point, so
        // consecutive segments always touch.
        QPen pen(penColor_, 1, Qt::SolidLine, Qt::SquareCap);
        pen.setCosmetic(true);
        painter.setPen(pen);
        painter.drawLine(penPosition_, target);
    }
    Changed(QRect(QPoint(std::min(penPosition_.x(), x), std::min(penPosition_.y(), y)),
                  QPoint(std::max(penPosition_.x(), x), std::max(penPosition_.y(), y))));
    penPosition_ = target;
}

void ImageCanvas::CopyRect(const QRect& dest, const Canvas& source, const QRect& sourceRect) {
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

QImage ImageCanvas::Pixels(const QRect& rect) const {
    return image_.copy(rect).convertToFormat(QImage::Format_RGB32);
}

void ImageCanvas::Changed(const QRect& rect) const {
    const QRect visible = rect.intersected(image_.rect());
    if (onChange_ && !visible.isEmpty())
        onChange_(visible);
}

}  // namespace window
