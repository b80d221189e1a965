#pragma once

#include <functional>

#include <QImage>
#include <QPoint>
#include <QRegion>

#include "window/canvas.h"

namespace window {

// A canvas over an image it does not own. The image may be reassigned (resized)
// by its owner; the canvas keeps drawing on whatever it then holds.
class ImageCanvas final : public Canvas {
public:
    // Told about every rectangle the canvas changed, so a widget can show it.
    using ChangeListener = std::function<void(const QRect&)>;

    explicit ImageCanvas(QImage& image, ChangeListener onChange = {});

    // While set, drawing lands inside region only; reading is never clipped.
    void SetClipRegion(const QRegion& region);
    void ClearClipRegion();

    void SetPenColor(QColor color) override;
    QColor PenColor() const override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void CopyRect(const QRect& dest, const Canvas& source, const QRect& sourceRect) override;
    QImage Pixels(const QRect& rect) const override;

private:
    void PlotLine(QPoint from, QPoint to);
    void Changed(const QRect& rect) const;

    QImage& image_;
    ChangeListener onChange_;
    QRegion clip_;
    bool clipped_ = false;
    QColor penColor_{Qt::black};
    QPoint penPosition_;
};

}  // namespace window
