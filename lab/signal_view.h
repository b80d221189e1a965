#pragma once

#include "analysis/sample_block.h"
#include "drawing/signal_plot.h"
#include "lab/plot_view.h"

namespace lab {

// The stretch in black, its rebuild in blue over it, the residual in red when asked.
class SignalView : public PlotView {
    Q_OBJECT

public:
    explicit SignalView(QWidget* parent = nullptr);

    void SetBlocks(const analysis::SampleBlock& source, const analysis::SampleBlock& rebuilt, int rate);
    void Clear();
    void SetShowResidual(bool show);
    void SetRange(drawing::ValueRange range);

    // The plot as last painted, and where it put its points.
    const drawing::SignalPlot& Plot() const { return plot_; }
    drawing::SignalMapping Mapping() const { return drawing::MapSignal(plot_, PlotRect()); }
    QString Description() const override;

protected:
    void PaintPlot(QPainter& painter, const QRectF& rect) const override;

private:
    analysis::SampleBlock source_;
    analysis::SampleBlock rebuilt_;
    drawing::SignalPlot plot_;
};

}  // namespace lab
