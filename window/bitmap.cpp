#include "window/bitmap.h"

#include <QColor>

namespace window {

Bitmap::Bitmap() : canvas_(image_) {}

void Bitmap::SetHeight(int height)
{
    size_.setHeight(height);
    Reallocate();
}

void Bitmap::SetWidth(int width)
{
    size_.setWidth(width);
    Reallocate();
}

void Bitmap::Reallocate()
{
    if (size_.width() <= 0 || size_.height() <= 0) {
        image_ = QImage();
        return;
    }
    // The window's back buffer uses the same format, so copies both ways are lossless.
    image_ = QImage(size_, QImage::Format_RGB32);
    image_.fill(Qt::white);
}

}  // namespace window
