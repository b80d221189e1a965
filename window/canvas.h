#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

namespace window {

// The handful of drawing calls the plot makes. Keeping them behind this
// interface lets the plot draw the same way on the window and on the snapshot.
class Canvas {
public:
    virtual ~Canvas() = default;

    virtual void SetPenColor(QColor color) = 0;
    virtual QColor PenColor() const = 0;
    virtual void MoveTo(int x, int y) = 0;
    // Draws from the pen position to (x, y), both ends included, and moves there.
    virtual void LineTo(int x, int y) = 0;
    // Copies sourceRect of source onto dest, pixel for pixel; the two have the same size.
    virtual void CopyRect(const QRect& dest, const Canvas& source, const QRect& sourceRect) = 0;
    // The pixels under rect; parts outside the surface come back black.
    virtual QImage Pixels(const QRect& rect) const = 0;
};

}  // namespace window
