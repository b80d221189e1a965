#pragma once

#include "analysis/spectrum_tables.h"
#include "drawing/spectrum_plot.h"
#include "lab/plot_view.h"

namespace lab {

// The amplitudes of harmonics 1..320 with the N in use highlighted; hovering a
// bar tells its harmonic, frequency, amplitude and phase.
class SpectrumView : public PlotView {
    Q_OBJECT

public:
    explicit SpectrumView(QWidget* parent = nullptr);

    // tables must stay alive until the next SetTables or Clear.
    void SetTables(const analysis::SpectrumTables& tables, int n, int rate);
    void Clear();
    void SetScale(drawing::AmplitudeScale scale);

    const drawing::SpectrumPlot& Plot() const { return plot_; }
    drawing::SpectrumMapping Mapping() const { return drawing::MapSpectrum(plot_, PlotRect()); }
    // What the tooltip says at x, or nothing outside the bars.
    QString ToolTipAt(double x) const;

protected:
    void PaintPlot(QPainter& painter, const QRectF& rect) const override;
    bool event(QEvent* event) override;

private:
    drawing::SpectrumPlot plot_;
};

}  // namespace lab
