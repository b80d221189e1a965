#pragma once

#include <cstdint>
#include <memory>

#include <QImage>

#include "drawing/spectrogram_plot.h"
#include "lab/plot_view.h"
#include "lab/spectrogram_controller.h"

namespace lab {

// Harmonics 1..320 over the frames the overview shows, one stretch per pixel
// column, each cell its amplitude in dB in the perceptual colour map, with
// the stretch marked. A click or a drag moves the stretch there; the wheel
// asks for a zoom around the frame under the pointer (the overview's, which
// this view follows). Columns not computed yet are grey; those whose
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

    // Pixel columns of the plot's area: one stretch each.
    int ColumnCount() const;
    // The frame at x of the area, clamped to those in view.
    std::int64_t FrameAt(double x) const;
    QRect Area() const;
    const std::shared_ptr<const SpectrogramColumns>& Columns() const { return columns_; }
    std::int64_t StretchStart() const { return stretch_; }
    QString Description() const override;

signals:
    // The range or the width changed: columns for them are wanted.
    void columnsWanted(std::int64_t first, std::int64_t visible, int columns);
    void stretchRequested(std::int64_t start);
    void zoomRequested(std::int64_t anchor, int steps);

protected:
    void PaintPlot(QPainter& painter, const QRectF& rect) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    drawing::SpectrogramPlot PlotOf(const SpectrogramColumns* columns) const;
    void RepaintCells();
    void AskForColumns();
    void RequestAt(double x);

    std::int64_t frames_ = 0;
    int rate_ = 0;
    std::int64_t first_ = 0;
    std::int64_t visible_ = 0;
    std::int64_t stretch_ = 0;
    std::shared_ptr<const SpectrogramColumns> columns_;
    QImage cells_;              // the plot without the stretch's mark, at the view's size
    bool askWhenSeen_ = false;  // columns changed while out of sight: asked for when next painted
};

}  // namespace lab
