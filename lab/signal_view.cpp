#include "lab/signal_view.h"

namespace lab {

SignalView::SignalView(QWidget* parent) : PlotView(parent)
{
    setAccessibleName(tr("Signal"));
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

void SignalView::PaintPlot(QPainter& painter, const QRectF& rect) const
{
    drawing::PaintSignal(painter, rect, plot_);
}

}  // namespace lab
