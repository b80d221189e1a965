#include "lab/signal_view.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <QMouseEvent>

#include "lab/screen_number.h"

namespace lab {

SignalView::SignalView(QWidget* parent) : PlotView(parent)
{
    setAccessibleName(tr("Signal"));
    setToolTip(
        tr("The 640 samples (black), their rebuild from N sinusoids (blue) and, when shown, the residual (red)"));
    setWhatsThis(
        tr("<p><b>Signal</b>: the 640 samples of the stretch in black and their rebuild from N "
           "sinusoids in blue over them. View → Show Residual adds their difference in red; "
           "View → Full 16-bit Range shows the whole range of a 16-bit sample.</p>"));
}

void SignalView::SetBlocks(const analysis::SampleBlock& source, const analysis::SampleBlock& rebuilt, int rate)
{
    source_ = source;
    rebuilt_ = rebuilt;
    plot_.source = &source_;
    plot_.rebuilt = &rebuilt_;
    plot_.rate = rate;
    Redraw();
}

void SignalView::Clear()
{
    plot_.source = nullptr;
    plot_.rebuilt = nullptr;
    Redraw();
}

void SignalView::SetShowResidual(bool show)
{
    plot_.showResidual = show;
    Redraw();
}

void SignalView::SetRange(drawing::ValueRange range)
{
    plot_.range = range;
    Redraw();
}

QString SignalView::Description() const
{
    if (plot_.source == nullptr)
        return tr("The 640 samples of the stretch and their rebuild. No sound open.");
    const auto [low, high] = std::minmax_element(source_.begin(), source_.end());
    // max_j |source_j - rebuilt_j|
    int largest = 0;
    for (int j = 1; j <= analysis::SampleCount; ++j)
        largest = std::max(largest, std::abs(int{source_[j]} - int{rebuilt_[j]}));
    return tr("The 640 samples of the stretch (black) and their rebuild (blue)%1. The samples run from %2 to %3; "
              "the rebuild is off by %4 at most.")
        .arg(plot_.showResidual ? tr(", with the residual (red)") : QString())
        .arg(ScreenNumber(static_cast<long long>(*low)))
        .arg(ScreenNumber(static_cast<long long>(*high)))
        .arg(ScreenNumber(static_cast<long long>(largest)));
}

void SignalView::SetDrawMode(bool draw)
{
    drawMode_ = draw;
    setCursor(draw ? Qt::CrossCursor : Qt::ArrowCursor);
    if (!draw && stroke_) {
        stroke_.reset();
        emit strokeEnded();
    }
}

DrawPoint SignalView::PointOn(const drawing::SignalMapping& mapping, const QPointF& pixel)
{
    // Far beyond 16 bits is as good as the limit, and keeps the value an int.
    constexpr double farthest = 1 << 20;
    return {mapping.PositionAt(pixel.x()),
            static_cast<int>(std::round(std::clamp(mapping.ValueAt(pixel.y()), -farthest, farthest)))};
}

DrawPoint SignalView::PointAt(const QPointF& pixel) const
{
    return PointOn(stroke_ ? *stroke_ : Mapping(), pixel);
}

void SignalView::mousePressEvent(QMouseEvent* event)
{
    if (!drawMode_ || event->button() != Qt::LeftButton) {
        PlotView::mousePressEvent(event);
        return;
    }
    stroke_ = Mapping();
    emit strokeBegan(PointOn(*stroke_, event->position()));
    event->accept();
}

void SignalView::mouseMoveEvent(QMouseEvent* event)
{
    if (!stroke_) {
        PlotView::mouseMoveEvent(event);
        return;
    }
    emit strokeMoved(PointOn(*stroke_, event->position()));
    event->accept();
}

void SignalView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!stroke_ || event->button() != Qt::LeftButton) {
        PlotView::mouseReleaseEvent(event);
        return;
    }
    emit strokeMoved(PointOn(*stroke_, event->position()));
    stroke_.reset();
    emit strokeEnded();
    event->accept();
}

void SignalView::PaintPlot(QPainter& painter, const QRectF& rect) const
{
    drawing::PaintSignal(painter, rect, plot_);
}

}  // namespace lab
