#include "lab/plot_view.h"

#include <utility>

#include <QAccessible>
#include <QPaintEvent>
#include <QPainter>

#include "drawing/style.h"
#include "lab/plot_accessible.h"

namespace lab {

namespace {

constexpr QSize MinimumPlotSize{160, 100};
constexpr int FocusMarkWidth = 2;
constexpr int ReadoutMargin = 6;    // between the box and the view's edges, and inside the box
constexpr int ReadoutFromTop = 24;  // below the plot's title line
constexpr QRgb ReadoutBackground = qRgb(255, 255, 225);

}  // namespace

PlotView::PlotView(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(MinimumPlotSize);
    setFocusPolicy(Qt::StrongFocus);
    // The image covers every pixel, so Qt need not clear behind it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    InstallPlotAccessibility();
}

QString PlotView::NameWithMark() const
{
    const QString marked = Marked();
    return marked.isEmpty() ? accessibleName() : tr("%1: %2").arg(accessibleName(), marked);
}

void PlotView::SetTextScale(double factor)
{
    style_ = drawing::ScaledStyle(factor);
    ApplyStyle(style_);
    Redraw();
}

void PlotView::Redraw()
{
    stale_ = true;
    if (Seen())
        PaintImage();
    UpdateDescription();
    update();
}

bool PlotView::Seen() const
{
    return isVisible() && !visibleRegion().isEmpty();
}

const QImage& PlotView::Image() const
{
    if (stale_)
        PaintImage();
    return image_;
}

void PlotView::PaintImage() const
{
    stale_ = false;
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
}

void PlotView::UpdateDescription()
{
    // What is marked is in the name, which a screen reader says as soon as it changes.
    if (QString marked = Marked(); marked != marked_) {
        marked_ = std::move(marked);
        QAccessibleEvent nameChanged(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&nameChanged);
    }
    const QString description = Description();
    if (description == accessibleDescription())
        return;
    setAccessibleDescription(description);
    // Said again by the screen reader while the view has the focus: a keyboard readout is heard as it moves.
    QAccessibleEvent event(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

void PlotView::PaintReadout(QPainter& painter, const QRectF& rect, const QString& text)
{
    if (text.isEmpty())
        return;
    painter.save();
    const QFontMetricsF metrics(painter.font());
    const QRectF textRect = metrics.boundingRect(rect, Qt::AlignLeft | Qt::AlignTop, text);
    QRectF box(0, 0, textRect.width() + 2 * ReadoutMargin, textRect.height() + 2 * ReadoutMargin);
    box.moveTopRight(QPointF(rect.right() - ReadoutMargin, rect.top() + ReadoutFromTop));
    painter.setPen(QColor(drawing::AxisColor));
    painter.setBrush(QColor(ReadoutBackground));
    painter.drawRect(box);
    painter.setPen(QColor(drawing::TextColor));
    painter.drawText(box.adjusted(ReadoutMargin, ReadoutMargin, -ReadoutMargin, -ReadoutMargin),
                     Qt::AlignLeft | Qt::AlignTop, text);
    painter.restore();
}

void PlotView::paintEvent(QPaintEvent* event)
{
    // Changed while out of sight: painted now that it shows.
    if (stale_)
        PaintImage();
    QPainter painter(this);
    painter.drawImage(event->rect(), image_,
                      QRectF(QPointF(event->rect().topLeft()) * image_.devicePixelRatio(),
                             QSizeF(event->rect().size()) * image_.devicePixelRatio()));
    if (hasFocus()) {
        // Over the image rather than in it: the image stays what the data looks like.
        QPen pen{QColor(KeyboardMarkColor)};
        pen.setWidth(FocusMarkWidth);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rect()).adjusted(FocusMarkWidth / 2.0, FocusMarkWidth / 2.0, -FocusMarkWidth / 2.0,
                                                 -FocusMarkWidth / 2.0));
    }
}

void PlotView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Redraw();
}

void PlotView::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
}

void PlotView::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

}  // namespace lab
