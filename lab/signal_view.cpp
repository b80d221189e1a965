/*
 * Shows a block of samples with its rebuild, and turns mouse drags into drawing strokes while draw
 * mode is on. The setters fill plot_ and request a redraw; PaintPlot hands plot_ to the drawing
 * code and adds the faded repeats when the periodic extension is shown. A stroke runs from
 * strokeBegan through strokeMoved to strokeEnded, and stroke_ holds its mapping for as long as it
 * lasts. The view changes no samples itself: it only emits points, and new blocks have to come
 * back through SetBlocks.
 */
#include "lab/signal_view.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <utility>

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

void SignalView::SetBlocks(std::shared_ptr<const analysis::SampleBlock> source,
                           std::shared_ptr<const analysis::SampleBlock> rebuilt, int rate)
{
    plot_.source = std::move(source);
    plot_.rebuilt = std::move(rebuilt);
    plot_.rate = rate;
    Redraw();
}

void SignalView::Clear()
{
    // Rate, range and the residual switch are kept, so the next blocks appear with the same
    // settings.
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
    if (plot_.source == nullptr || plot_.rebuilt == nullptr)
        return tr("The 640 samples of the stretch and their rebuild. No sound open.");
    const analysis::SampleBlock& source = *plot_.source;
    const analysis::SampleBlock& rebuilt = *plot_.rebuilt;
    const auto [low, high] = std::minmax_element(source.begin(), source.end());
    // max_j |source_j - rebuilt_j|
    int largest = 0;
    // Blocks are indexed from 1, so the loop includes SampleCount itself.
    for (int j = 1; j <= analysis::SampleCount; ++j)
        largest = std::max(largest, std::abs(int{source[j]} - int{rebuilt[j]}));
    return tr("The 640 samples of the stretch (black) and their rebuild (blue)%1. The samples run from %2 to %3; "
              "the rebuild is off by %4 at most.")
        .arg(plot_.showResidual ? tr(", with the residual (red)") : QString())
        .arg(ScreenNumber(static_cast<long long>(*low)))
        .arg(ScreenNumber(static_cast<long long>(*high)))
        .arg(ScreenNumber(static_cast<long long>(largest)));
}

void SignalView::SetDrawMode(bool draw)
{
    drawMode_ = draw;
    setCursor(draw ? Qt::CrossCursor : Qt::ArrowCursor);
    // Leaving draw mode with the button still down ends the stroke, so that listeners are not left
    // with an open one. stroke_ is reset before the signal, so a slot that calls back in here does
    // not end it twice.
    if (!draw && stroke_) {
        stroke_.reset();
        emit strokeEnded();
    }
}

document::DrawPoint SignalView::PointOn(const drawing::SignalMapping& mapping, const QPointF& pixel)
{
    // Far beyond 16 bits is as good as the limit, and keeps the value an int.
    constexpr double farthest = 1 << 20;
    return {mapping.PositionAt(pixel.x()),
            static_cast<int>(std::round(std::clamp(mapping.ValueAt(pixel.y()), -farthest, farthest)))};
}

document::DrawPoint SignalView::PointAt(const QPointF& pixel) const
{
    // During a stroke the answer uses the mapping of the press, as the stroke's own signals do;
    // otherwise the current one.
    return PointOn(stroke_ ? *stroke_ : Mapping(), pixel);
}

void SignalView::mousePressEvent(QMouseEvent* event)
{
    if (!drawMode_ || event->button() != Qt::LeftButton) {
        PlotView::mousePressEvent(event);
        return;
    }
    // The mapping is fixed at the press. If the range or the size changes during the drag, a pixel
    // still stands for the same position and value until the release.
    stroke_ = Mapping();
    emit strokeBegan(PointOn(*stroke_, event->position()));
    event->accept();
}

void SignalView::mouseMoveEvent(QMouseEvent* event)
{
    // Without a stroke the move belongs to the base class, even in draw mode: hovering draws
    // nothing.
    if (!stroke_) {
        PlotView::mouseMoveEvent(event);
        return;
    }
    emit strokeMoved(PointOn(*stroke_, event->position()));
    event->accept();
}

void SignalView::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing another button during a stroke goes to the base class and leaves the stroke
    // running.
    if (!stroke_ || event->button() != Qt::LeftButton) {
        PlotView::mouseReleaseEvent(event);
        return;
    }
    // The release point is sent as a last move, since the pointer may have travelled on after the
    // last move event.
    emit strokeMoved(PointOn(*stroke_, event->position()));
    stroke_.reset();
    emit strokeEnded();
    event->accept();
}

bool SignalView::event(QEvent* event)
{
    // Accepting the override makes Qt deliver Escape to this view as a normal key press, which
    // keyPressEvent handles. Otherwise a shortcut on Escape elsewhere in the window could take the
    // key first.
    if (event->type() == QEvent::ShortcutOverride && drawMode_ &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        event->accept();
        return true;
    }
    return PlotView::event(event);
}

QList<ShortcutRow> SignalView::KeyRows()
{
    return {{tr("Signal: put the pen down"), KeyNames({Qt::Key_Escape})}};
}

void SignalView::keyPressEvent(QKeyEvent* event)
{
    if (drawMode_ && event->key() == Qt::Key_Escape) {
        // Only asks to leave: drawMode_ stays set, and an open stroke goes on, until
        // SetDrawMode(false) is called.
        emit drawModeLeft();
        event->accept();
        return;
    }
    PlotView::keyPressEvent(event);
}

int SignalView::Jump() const
{
    if (plot_.source == nullptr)
        return 0;
    // The step taken when the block starts over, first sample minus last: from -200 at the end to
    // 300 at the start is a jump of 500.
    return int{(*plot_.source)[1]} - int{(*plot_.source)[analysis::SampleCount]};
}

QRectF SignalView::SignalRect() const
{
    // A fifth of the width each side for the repeats.
    constexpr double repeatShare = 0.2;
    const QRectF rect = PlotRect();
    if (!periodic_)
        return rect;
    // A plot 1000 wide leaves 200 on each side and 600 in the middle for the block.
    const double side = rect.width() * repeatShare;
    return rect.adjusted(side, 0, -side, 0);
}

void SignalView::SetPeriodicExtension(bool show)
{
    periodic_ = show;
    Redraw();
}

void SignalView::PaintPlot(QPainter& painter, const QRectF& rect) const
{
    const QRectF signal = periodic_ ? SignalRect() : rect;
    drawing::PaintSignal(painter, signal, plot_);
    // The repeats need both blocks, as PaintRepeats dereferences them without a check.
    if (periodic_ && plot_.source != nullptr && plot_.rebuilt != nullptr)
        PaintRepeats(painter, signal);
}

// The block repeated: position p outside 1..640 shows sample ((p - 1) mod 640) + 1.
void SignalView::PaintRepeats(QPainter& painter, const QRectF& rect) const
{
    constexpr int fadedAlpha = 80;
    constexpr double jumpPenWidth = 2.0;
    constexpr int labelGap = 4;
    // Made from the same plot and rectangle that PaintSignal was given, so that the repeats
    // continue the block at the same scale.
    const drawing::SignalMapping mapping = drawing::MapSignal(plot_, rect);
    const QRect area = mapping.Area();
    const auto valueAt = [](const analysis::SampleBlock& block, int p) {
        // The % operator keeps the sign of a negative left side, hence the second addition and
        // remainder. Position 0 gives -1, then 639, then sample 640; position 641 gives sample 1;
        // position -639 gives sample 1 as well.
        const int wrapped = ((p - 1) % analysis::SampleCount + analysis::SampleCount) % analysis::SampleCount + 1;
        return double(block[wrapped]);
    };
    const analysis::SampleBlock& source = *plot_.source;
    painter.save();
    // The source comes second so that it lies over the rebuild.
    for (const auto& [block, rgb] :
         {std::pair{plot_.rebuilt.get(), drawing::RebuildColor}, std::pair{plot_.source.get(), drawing::SourceColor}}) {
        QColor faded(rgb);
        faded.setAlpha(fadedAlpha);
        painter.setPen(faded);
        // With 640 samples the runs are -639..1 and 640..1280. Each includes the block's edge
        // sample, so that the line leads right up to the block instead of starting one sample
        // away.
        for (const auto& [first, last] :
             {std::pair{1 - analysis::SampleCount, 1}, std::pair{analysis::SampleCount, 2 * analysis::SampleCount}}) {
            QPolygon line;
            for (int p = first; p <= last; ++p) {
                const int x = mapping.X(p);
                // Leaves out points beyond the left edge of the widget or the right edge of the
                // plot; the clip below trims what remains.
                if (x >= 0 && x <= PlotRect().right())
                    line << QPoint(x, mapping.Y(valueAt(*block, p)));
            }
            // The left repeat stops short of the block's y labels and title.
            painter.setClipRect(
                first < 1 ? QRectF(PlotRect().left(), rect.top(), rect.left() - PlotRect().left(), rect.height()) :
                            QRectF(area.right() + 1, rect.top(), PlotRect().right() - area.right(), rect.height()));
            painter.drawPolyline(line);
        }
    }
    // The jump line and its label lie outside the block, where the clip of the last repeat would
    // still cut them.
    painter.setClipping(false);
    // The jump between sample 640 and the repeat's sample 1.
    const double x = (mapping.X(analysis::SampleCount) + mapping.X(analysis::SampleCount + 1)) / 2.0;
    // The line runs from the height of the last sample to that of the first, at an x halfway
    // between positions 640 and 641.
    const double from = mapping.Y(source[analysis::SampleCount]);
    const double to = mapping.Y(source[1]);
    painter.setPen(QPen(QColor(drawing::ResidualColor), jumpPenWidth));
    painter.drawLine(QPointF(x, from), QPointF(x, to));
    painter.setPen(QColor(drawing::ResidualColor));
    painter.drawText(QPointF(x + labelGap, (from + to) / 2.0),
                     tr("jump %1").arg(ScreenNumber(static_cast<long long>(Jump()))));
    painter.restore();
}

}  // namespace lab
