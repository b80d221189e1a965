#include "lab/signal_view.h"

#include <algorithm>
#include <cstdlib>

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

void SignalView::PaintPlot(QPainter& painter, const QRectF& rect) const
{
    drawing::PaintSignal(painter, rect, plot_);
}

}  // namespace lab
