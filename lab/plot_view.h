#pragma once

#include <QImage>
#include <QRectF>
#include <QWidget>

class QPainter;

namespace lab {

// A view that keeps what it shows in an image: Redraw() paints the image anew
// from the view's data, paintEvent only copies it to the screen. Subclasses
// store their data in setters and call Redraw().
class PlotView : public QWidget {
    Q_OBJECT

public:
    explicit PlotView(QWidget* parent = nullptr);

    // What the view shows, for tests and benchmarks.
    const QImage& Image() const { return image_; }

    // The rectangle the plot is painted into, in widget coordinates.
    QRectF PlotRect() const { return QRectF(QPointF(0, 0), QSizeF(size())); }

protected:
    // Paints the whole plot into rect on a cleared image.
    virtual void PaintPlot(QPainter& painter, const QRectF& rect) const = 0;
    void Redraw();

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage image_;
};

}  // namespace lab
