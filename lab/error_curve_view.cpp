#include "lab/error_curve_view.h"

#include <QMouseEvent>

namespace lab {

ErrorCurveView::ErrorCurveView(QWidget* parent) : PlotView(parent)
{
    setAccessibleName(tr("Error curve"));
    setToolTip(tr("Click or drag to choose N"));
    setCursor(Qt::CrossCursor);
}

void ErrorCurveView::SetSweep(const analysis::ErrorSweep& sweep, int n, analysis::Order order)
{
    plot_.sweep = &sweep;
    plot_.n = n;
    plot_.order = order;
    Redraw();
}

void ErrorCurveView::Clear()
{
    plot_.sweep = nullptr;
    Redraw();
}

void ErrorCurveView::PaintPlot(QPainter& painter, const QRectF& rect) const
{
    drawing::PaintErrors(painter, rect, plot_);
}

void ErrorCurveView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        PickAt(event->position().x());
    PlotView::mousePressEvent(event);
}

void ErrorCurveView::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        PickAt(event->position().x());
    PlotView::mouseMoveEvent(event);
}

void ErrorCurveView::PickAt(double x)
{
    if (plot_.sweep != nullptr)
        emit nPicked(Mapping().NAt(x));
}

}  // namespace lab
