#pragma once

#include <QImage>
#include <QRectF>
#include <QWidget>

#include "drawing/style.h"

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
// through its accessible description, renewed with each Redraw(); to them it
// is a chart (see PlotAccessible), named by its title and what the keyboard marks.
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
    // What the keyboard marks in the view, as a screen reader names it; empty for nothing.
    virtual QString Marked() const { return {}; }
    // The title (the accessible name the view was given) and what is marked, as one name.
    QString NameWithMark() const;

    // The plot's labels at factor times their size (View → Zoom In).
    void SetTextScale(double factor);
    const drawing::PlotStyle& Style() const { return style_; }

protected:
    // Hands the style to the plot a subclass paints; it redraws after.
    virtual void ApplyStyle(const drawing::PlotStyle& style) { static_cast<void>(style); }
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

    drawing::PlotStyle style_;
    QString marked_;  // what the last NameChanged event announced
    // Painted from the view's data on demand, hence mutable: a const Image() may paint it.
    mutable QImage image_;
    mutable bool stale_ = false;  // the data changed while the view was out of sight
};

}  // namespace lab
