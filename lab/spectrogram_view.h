#pragma once

#include <cstdint>
#include <memory>

#include <QImage>

#include "document/harmonic_span.h"
#include "drawing/spectrogram_plot.h"
#include "lab/plot_view.h"
#include "lab/spectrogram_controller.h"

namespace lab {

// Harmonics 1..320 over the frames the overview shows, one stretch per pixel
// column, each cell its amplitude in dB in the perceptual colour map, with
// the stretch marked. A click or a drag moves the stretch there; the wheel
// asks for a zoom around the frame under the pointer (the overview's, which
// this view follows). Over the harmonic axis (or with Ctrl) the wheel zooms
// the harmonics instead, and a drag along that axis shows just the harmonics
// it covers. Columns not computed yet are grey; those whose
// stretch runs past what the file could give are hatched as unreadable.
class SpectrogramView : public PlotView {
    Q_OBJECT

public:
    explicit SpectrogramView(QWidget* parent = nullptr);

    // A new file: nothing shown until columns arrive.
    void SetFile(std::int64_t frames, int rate);
    void Clear() { SetFile(0, 0); }
    // The frames in view, as the overview has them.
    void SetRange(std::int64_t first, std::int64_t visible);
    void SetStretch(std::int64_t start);
    // Columns for the range and width shown now; others are stale and ignored.
    void SetColumns(std::shared_ptr<const SpectrogramColumns> columns);
    // The harmonics up the side.
    void SetSpan(const document::HarmonicSpan& span);
    document::HarmonicSpan Span() const { return span_; }
    // How many decibels below the loudest cell the colours reach.
    void SetRangeDb(double rangeDb);
    double RangeDb() const { return rangeDb_; }
    // What the view shows as a picture of SpectrogramSize, titled; its cells are the view's.
    drawing::SpectrogramPlot PicturePlot(const QString& title) const;

    // Pixel columns of the plot's area: one stretch each.
    int ColumnCount() const;
    // The frame at x of the area, clamped to those in view.
    std::int64_t FrameAt(double x) const;
    QRect Area() const;
    const std::shared_ptr<const SpectrogramColumns>& Columns() const { return columns_; }
    std::int64_t StretchStart() const { return stretch_; }
    // The frames in view.
    std::int64_t FirstFrame() const { return first_; }
    std::int64_t VisibleFrames() const { return visible_; }
    QString Description() const override;

signals:
    // The range or the width changed: columns for them are wanted.
    void columnsWanted(std::int64_t first, std::int64_t visible, int columns);
    void stretchRequested(std::int64_t start);
    void zoomRequested(std::int64_t anchor, int steps);
    void spanChanged(const document::HarmonicSpan& span);

protected:
    void PaintPlot(QPainter& painter, const QRectF& rect) const override;
    // The axes take another room: the columns are asked for anew.
    void ApplyStyle(const drawing::PlotStyle& style) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The plot shares the columns' cells.
    drawing::SpectrogramPlot PlotOf(const std::shared_ptr<const SpectrogramColumns>& columns) const;
    void RepaintCells();
    void AskForColumns();
    void RequestAt(double x);
    // Left of the cells, where the harmonics are written.
    bool OnHarmonicAxis(const QPointF& at) const;

    std::int64_t frames_ = 0;
    int rate_ = 0;
    std::int64_t first_ = 0;
    std::int64_t visible_ = 0;
    std::int64_t stretch_ = 0;
    std::shared_ptr<const SpectrogramColumns> columns_;
    document::HarmonicSpan span_;
    double rangeDb_ = drawing::DefaultSpectrogramRange;
    bool draggingHarmonics_ = false;  // a press on the harmonic axis, until released
    double dragFromY_ = 0.0;
    double dragToY_ = 0.0;
    QImage cells_;              // the plot without the stretch's mark, at the view's size
    bool askWhenSeen_ = false;  // columns changed while out of sight: asked for when next painted
};

}  // namespace lab
