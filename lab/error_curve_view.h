#pragma once

#include "analysis/sweep.h"
#include "drawing/error_plot.h"
#include "lab/plot_view.h"

namespace lab {

// The RMS error of both orders against N, N marked; a click or a drag picks N.
class ErrorCurveView : public PlotView {
    Q_OBJECT

public:
    explicit ErrorCurveView(QWidget* parent = nullptr);

    // sweep must stay alive until the next SetSweep or Clear.
    void SetSweep(const analysis::ErrorSweep& sweep, int n, analysis::Order order);
    void Clear();

    const drawing::ErrorPlot& Plot() const { return plot_; }
    drawing::ErrorMapping Mapping() const { return drawing::MapErrors(plot_, PlotRect()); }

signals:
    void nPicked(int n);

protected:
    void PaintPlot(QPainter& painter, const QRectF& rect) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void PickAt(double x);

    drawing::ErrorPlot plot_;
};

}  // namespace lab
