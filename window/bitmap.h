#pragma once

#include <QImage>
#include <QSize>

#include "window/image_canvas.h"

namespace window {

// An off-screen picture: no pixels until both sizes are set, then white.
class Bitmap {
public:
    Bitmap();
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    void SetHeight(int height);
    void SetWidth(int width);
    int Height() const { return size_.height(); }
    int Width() const { return size_.width(); }

    Canvas& GetCanvas() { return canvas_; }
    const QImage& Image() const { return image_; }

private:
    void Reallocate();

    QSize size_{0, 0};
    QImage image_;
    ImageCanvas canvas_;
};

}  // namespace window
