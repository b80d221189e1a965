#pragma once

#include <memory>

#include "analysis/spectrum_tables.h"
#include "drawing/spectrum_plot.h"
#include "lab/plot_view.h"

namespace lab {

// The amplitudes of harmonics 1..320 with those in use highlighted; hovering a
// bar tells its harmonic, frequency, amplitude and phase. From the keyboard,
// Left/Right (Page Up/Page Down by ten, Home/End) move a marked harmonic whose
// readout is shown in the view and said by screen readers.
class SpectrumView : public PlotView {
    Q_OBJECT

public:
    explicit SpectrumView(QWidget* parent = nullptr);

    // The view keeps tables (a snapshot) until the next SetTables or Clear;
    // switches are those the rebuild follows.
    void SetTables(std::shared_ptr<const analysis::SpectrumTables> tables, int n, int rate,
                   const analysis::Switches& switches = {});
    void Clear();
    void SetScale(drawing::AmplitudeScale scale);

    const drawing::SpectrumPlot& Plot() const { return plot_; }
    drawing::SpectrumMapping Mapping() const { return drawing::MapSpectrum(plot_, PlotRect()); }
    // What the tooltip says at x, or nothing outside the bars.
    QString ToolTipAt(double x) const;
    // What is known of a harmonic (1..320) on one line, or nothing when no tables are shown.
    QString Readout(int harmonic) const;
    // The harmonic marked from the keyboard, 0 for none.
    int MarkedHarmonic() const { return marked_; }
    QString Description() const override;

protected:
    void PaintPlot(QPainter& painter, const QRectF& rect) const override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // The harmonic of the largest power among entries 1..320, 0 without tables.
    int LoudestHarmonic() const;
    // The entry of the tables in use that holds harmonic, or -1.
    int EntryOf(int harmonic) const;
    void Mark(int harmonic);

    std::shared_ptr<const analysis::SpectrumTables> tables_;
    drawing::SpectrumPlot plot_;
    int marked_ = 0;
};

}  // namespace lab
