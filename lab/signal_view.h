#pragma once

#include <memory>
#include <optional>

#include <QList>

#include "analysis/sample_block.h"
#include "document/drawn_signal.h"
#include "drawing/signal_plot.h"
#include "lab/plot_view.h"
#include "lab/shortcut_row.h"

namespace lab {

// The stretch in black, its rebuild in blue over it, the residual in red when asked.
// In Draw mode a press and drag reports the samples under the pointer as a
// stroke (the view changes nothing itself); the scale stays as it was at the
// press for the whole stroke, so that the pointer keeps meaning one value.
class SignalView : public PlotView {
    Q_OBJECT

public:
    explicit SignalView(QWidget* parent = nullptr);

    // The keys it takes while it has the focus, for Help → Keyboard Shortcuts.
    static QList<ShortcutRow> KeyRows();

    // The view shares both blocks (a snapshot's) until the next SetBlocks or Clear.
    void SetBlocks(std::shared_ptr<const analysis::SampleBlock> source,
                   std::shared_ptr<const analysis::SampleBlock> rebuilt, int rate);
    void Clear();
    void SetShowResidual(bool show);
    void SetRange(drawing::ValueRange range);
    void SetDrawMode(bool draw);
    bool DrawMode() const { return drawMode_; }
    // Where a pointer position sets a sample, on the scale a stroke would use now.
    document::DrawPoint PointAt(const QPointF& pixel) const;

    // The plot as last painted, and where it put its points.
    const drawing::SignalPlot& Plot() const { return plot_; }
    drawing::SignalMapping Mapping() const { return drawing::MapSignal(plot_, SignalRect()); }
    // Where the 640 samples are plotted: the whole view, or its middle with the
    // periodic extension shown either side.
    QRectF SignalRect() const;
    // The 640 samples with their repeats faded either side and the jump from
    // sample 640 to sample 1 marked with its size.
    void SetPeriodicExtension(bool show);
    bool PeriodicExtension() const { return periodic_; }
    // The jump the extension marks: sample 1 - sample 640 (0 with no samples shown).
    int Jump() const;
    QString Description() const override;

signals:
    void strokeBegan(document::DrawPoint point);
    void strokeMoved(document::DrawPoint point);
    void strokeEnded();
    // Esc in Draw mode: the window puts the tool down.
    void drawModeLeft();

protected:
    void PaintPlot(QPainter& painter, const QRectF& rect) const override;
    void ApplyStyle(const drawing::PlotStyle& style) override { plot_.style = style; }
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Esc belongs to the drawing while Draw is on, ahead of the window's Stop.
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    static document::DrawPoint PointOn(const drawing::SignalMapping& mapping, const QPointF& pixel);

    void PaintRepeats(QPainter& painter, const QRectF& rect) const;

    bool drawMode_ = false;
    bool periodic_ = false;
    std::optional<drawing::SignalMapping> stroke_;  // the scale of the stroke under way
    drawing::SignalPlot plot_;
};

}  // namespace lab
