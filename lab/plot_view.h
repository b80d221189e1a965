#pragma once

#include <QImage>
#include <QRectF>
#include <QWidget>

class QPainter;

namespace lab {

// The focus mark around a view and what the keyboard marks inside one.
inline constexpr QRgb KeyboardMarkColor = qRgb(30, 100, 210);

// A view that keeps what it shows in an image: Redraw() paints the image anew
// from the view's data, paintEvent only copies it to the screen (with a focus
// mark over it while the view has the focus). Subclasses store their data in
// setters and call Redraw(). A view nobody can see (a tab behind another, a
// hidden dock) paints its image only once it is painted on screen or asked
// for it: a change costs nothing in the views out of sight. Every view takes
// the focus from Tab and a click, and tells screen readers what it shows
// through its accessible description, renewed with each Redraw().
class PlotView : public QWidget {
    Q_OBJECT

public:
    explicit PlotView(QWidget* parent = nullptr);

    // What the view shows, for tests and benchmarks (painted now if it waited to be seen).
    const QImage& Image() const;

    // The rectangle the plot is painted into, in widget coordinates.
    QRectF PlotRect() const { return QRectF(QPointF(0, 0), QSizeF(size())); }

    // What the view shows and its current state, in a sentence or two, as a
    // screen reader reads it.
    virtual QString Description() const = 0;

protected:
    // Paints the whole plot into rect on a cleared image.
    virtual void PaintPlot(QPainter& painter, const QRectF& rect) const = 0;
    void Redraw();
    // A box of text in the top-right corner of the plot: a keyboard readout.
    static void PaintReadout(QPainter& painter, const QRectF& rect, const QString& text);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

    // Some of the view is on screen: not hidden, and not a tab behind another
    // (which Qt keeps shown, moved out of its window).
    bool Seen() const;

private:
    void UpdateDescription();
    void PaintImage() const;

    // Painted from the view's data on demand, hence mutable: a const Image() may paint it.
    mutable QImage image_;
    mutable bool stale_ = false;  // the data changed while the view was out of sight
};

}  // namespace lab
