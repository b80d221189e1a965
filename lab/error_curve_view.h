#pragma once

#include <memory>

#include <QList>

#include "analysis/sweep.h"
#include "drawing/error_plot.h"
#include "lab/plot_view.h"
#include "lab/shortcut_row.h"

namespace lab {

// The RMS error of both orders against N, N marked; a click or a drag picks N.
// From the keyboard, Left/Right (Page Up/Page Down by ten, Home/End) move a
// marked N whose readout is shown in the view and said by screen readers, and
// Return picks it.
class ErrorCurveView : public PlotView {
    Q_OBJECT

public:
    explicit ErrorCurveView(QWidget* parent = nullptr);

    // The keys it takes while it has the focus, for Help → Keyboard Shortcuts.
    static QList<ShortcutRow> KeyRows();

    // The view's plot keeps sweep (a snapshot) until the next SetSweep or Clear.
    void SetSweep(std::shared_ptr<const analysis::ErrorSweep> sweep, int n, analysis::Order order);
    void Clear();
    // The RMS of the samples the sweep was made from, for the share scale.
    void SetSignalRms(double rms);
    // The left axis as a percentage of the signal's RMS (the status line's
    // "21 % of the signal") rather than in sample values; a silent signal
    // keeps sample values.
    void SetShareScale(bool share);
    bool ShareScale() const { return share_; }

    const drawing::ErrorPlot& Plot() const { return plot_; }
    drawing::ErrorMapping Mapping() const { return drawing::MapErrors(plot_, PlotRect()); }
    // Both orders' errors at n (1..320) on one line, or nothing when no sweep is shown.
    QString Readout(int n) const;
    // The N marked from the keyboard, 0 for none.
    int MarkedN() const { return marked_; }
    QString Description() const override;

signals:
    void nPicked(int n);

protected:
    void PaintPlot(QPainter& painter, const QRectF& rect) const override;
    void ApplyStyle(const drawing::PlotStyle& style) override { plot_.style = style; }
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void PickAt(double x);
    void Mark(int n);

    drawing::ErrorPlot plot_;
    int marked_ = 0;
    double signalRms_ = 0.0;
    bool share_ = false;
};

}  // namespace lab
