#include "lab/plot_view.h"

#include <QPaintEvent>
#include <QPainter>

#include "drawing/style.h"

namespace lab {

namespace {

constexpr QSize MinimumPlotSize{160, 100};

}  // namespace

PlotView::PlotView(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(MinimumPlotSize);
    // The image covers every pixel, so Qt need not clear behind it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PlotView::Redraw()
{
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (image_.size() != pixels)
        image_ = QImage(pixels, QImage::Format_RGB32);
    image_.setDevicePixelRatio(ratio);
    image_.fill(drawing::BackgroundColor);
    if (!image_.isNull()) {
        QPainter painter(&image_);
        PaintPlot(painter, PlotRect());
    }
    update();
}

void PlotView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.drawImage(event->rect(), image_,
                      QRectF(QPointF(event->rect().topLeft()) * image_.devicePixelRatio(),
                             QSizeF(event->rect().size()) * image_.devicePixelRatio()));
}

void PlotView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Redraw();
}

}  // namespace lab
