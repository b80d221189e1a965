#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include <QList>

#include "analysis/envelope_column.h"
#include "drawing/overview_plot.h"
#include "lab/plot_view.h"
#include "lab/shortcut_row.h"

namespace lab {

// The whole file of one channel as a min/max envelope with the stretch as a
// band. A click or a drag centres the stretch on the frame under the pointer;
// Left/Right step it by a frame and Page Up/Page Down by a stretch; the wheel
// zooms in until a stretch is several pixels wide.
class OverviewView : public PlotView {
    Q_OBJECT

public:
    explicit OverviewView(QWidget* parent = nullptr);

    // The keys it takes while it has the focus, for Help → Keyboard Shortcuts.
    static QList<ShortcutRow> KeyRows();

    // A new file: no envelope yet, zoomed out.
    void SetFile(std::int64_t frames, int rate);
    // The envelope of the whole file in equal columns, as audio::ComputeEnvelope
    // makes it, of which frames from `readable` on could not be read (shown as unreadable).
    void SetEnvelope(std::shared_ptr<const std::vector<analysis::EnvelopeColumn>> envelope,
                     std::int64_t readable = std::numeric_limits<std::int64_t>::max());
    void ClearEnvelope();
    // Scrolls a zoomed view when the stretch would leave it.
    void SetStretch(std::int64_t start);

    std::int64_t FirstVisible() const { return first_; }
    std::int64_t VisibleFrames() const { return visible_; }
    // Zooms by factor 2 per step (negative: out) around the frame at x.
    void ZoomAt(double x, int steps) { ZoomAround(Mapping().FrameAt(x), steps); }
    // The same around a frame, which stays where it is in the view.
    void ZoomAround(std::int64_t anchor, int steps);

    const drawing::OverviewPlot& Plot() const { return plot_; }
    drawing::OverviewMapping Mapping() const { return drawing::MapOverview(plot_, PlotRect()); }
    QString Description() const override;

signals:
    void stretchRequested(std::int64_t start);
    void stepRequested(std::int64_t frames);
    // The frames in view have changed (a zoom, a scroll, a new file or width).
    void visibleChanged(std::int64_t first, std::int64_t visible);

protected:
    void PaintPlot(QPainter& painter, const QRectF& rect) const override;
    void ApplyStyle(const drawing::PlotStyle& style) override { plot_.style = style; }
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetVisible(std::int64_t first, std::int64_t visible);
    std::int64_t SmallestVisible() const;
    void RequestAt(double x);
    // One envelope column per pixel of the plot's area for the frames in view.
    void UpdateColumns();

    std::shared_ptr<const std::vector<analysis::EnvelopeColumn>> envelope_;
    std::int64_t frames_ = 0;
    std::int64_t first_ = 0;
    std::int64_t visible_ = 0;
    drawing::OverviewPlot plot_;
};

}  // namespace lab
