/*
 * Plots the RMS error of the rebuild against N and turns clicks, drags and keys into a choice of
 * N. The setters fill plot_, which PaintPlot draws, and picking goes through the same Mapping that
 * places the mark. A pick does not change the N in use: it emits nPicked, and plot_.n moves when
 * SetSweep is next called. marked_ is a separate candidate N that keys step and a pick or a gain
 * of focus resets.
 */
#include "lab/error_curve_view.h"

#include <algorithm>
#include <utility>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "drawing/figure.h"
#include "lab/harmonic_mark.h"
#include "lab/screen_number.h"
#include "lab/summary.h"

namespace lab {

namespace {

constexpr int RmsDecimals = 1;

QString Integer(int value)
{
    return ScreenNumber(static_cast<long long>(value));
}

}  // namespace

ErrorCurveView::ErrorCurveView(QWidget* parent) : PlotView(parent)
{
    setAccessibleName(tr("Error curve"));
    setToolTip(tr("Click or drag to choose N; with the keyboard, Left/Right and Return"));
    setWhatsThis(
        tr("<p><b>Error curve</b>: the RMS error of the rebuild from N sinusoids for every N from 1 "
           "to 320, in both orders, on a log scale. The orange line marks the N in use.</p>"
           "<p>Click or drag to set N. While the view has the focus, Left/Right (Page Up/Page Down "
           "by ten, Home/End) move a marked N and show its errors; Return sets N to it.</p>"));
    setCursor(Qt::CrossCursor);
}

void ErrorCurveView::SetSweep(std::shared_ptr<const analysis::ErrorSweep> sweep, int n, analysis::Order order)
{
    plot_.sweep = std::move(sweep);
    plot_.n = n;
    plot_.order = order;
    Redraw();
}

// signalRms_ keeps the value even while the share scale is off, so that SetShareScale can turn it
// on later without being told the RMS again. A zero in plot_.signalRms asks for sample values.
void ErrorCurveView::SetSignalRms(double rms)
{
    signalRms_ = rms;
    plot_.signalRms = share_ ? signalRms_ : 0.0;
    Redraw();
}

void ErrorCurveView::SetShareScale(bool share)
{
    share_ = share;
    plot_.signalRms = share_ ? signalRms_ : 0.0;
    Redraw();
}

// Only the sweep goes; n, order and marked_ stay, so code that uses them tests for a null sweep
// first.
void ErrorCurveView::Clear()
{
    plot_.sweep = nullptr;
    Redraw();
}

QString ErrorCurveView::Readout(int n) const
{
    // Besides keeping Point within range, the lower bound gives an empty text for marked_ = 0,
    // which means no mark.
    if (plot_.sweep == nullptr || n < 1 || n > analysis::HighestHarmonic)
        return {};
    const analysis::SweepPoint& byHarmonic = plot_.sweep->Point(analysis::Order::ByHarmonic, n);
    const analysis::SweepPoint& byAmplitude = plot_.sweep->Point(analysis::Order::ByAmplitude, n);
    return tr("N = %1: RMS error %2 %3, %4 %5")
        .arg(Integer(n), drawing::OrderName(analysis::Order::ByHarmonic), ScreenNumber(byHarmonic.rms, RmsDecimals),
             drawing::OrderName(analysis::Order::ByAmplitude), ScreenNumber(byAmplitude.rms, RmsDecimals));
}

QString ErrorCurveView::Description() const
{
    if (plot_.sweep == nullptr)
        return tr("The RMS error of the rebuild against N, in both orders. No sound open.");
    QString text = tr("The RMS error of the rebuild against N from 1 to 320, in both orders, on a log scale. "
                      "In use: %1.")
                       .arg(Readout(plot_.n));
    // The same condition as in PaintPlot, so that the mark is described when it is drawn.
    if (marked_ > 0 && hasFocus())
        text = tr("Marked: %1 (Return sets N to it). %2").arg(Readout(marked_), text);
    return text;
}

void ErrorCurveView::PaintPlot(QPainter& painter, const QRectF& rect) const
{
    drawing::PaintErrors(painter, rect, plot_);
    // The mark is the keyboard's: it shows while the view has the focus.
    if (marked_ < 1 || plot_.sweep == nullptr || !hasFocus())
        return;
    const drawing::ErrorMapping mapping = Mapping();
    const QRect area = mapping.Area();
    painter.save();
    QPen pen = MarkPen();
    pen.setStyle(Qt::DashLine);
    painter.setPen(pen);
    const int x = mapping.X(marked_);
    painter.drawLine(x, area.top(), x, area.bottom());
    painter.restore();
    PaintReadout(painter, rect, Readout(marked_));
}

void ErrorCurveView::Mark(int n)
{
    if (plot_.sweep == nullptr)
        return;
    // A step past either end stops there: 325 becomes 320 and -3 becomes 1.
    marked_ = std::clamp(n, 1, analysis::HighestHarmonic);
    Redraw();
}

void ErrorCurveView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        PickAt(event->position().x());
    PlotView::mousePressEvent(event);
}

void ErrorCurveView::mouseMoveEvent(QMouseEvent* event)
{
    // A move event has no button of its own, so the held ones are tested here, where a press tests
    // the button that caused it.
    if (event->buttons() & Qt::LeftButton)
        PickAt(event->position().x());
    PlotView::mouseMoveEvent(event);
}

QList<ShortcutRow> ErrorCurveView::KeyRows()
{
    return {{tr("Error curve: mark an N (by one, by ten, 1 or 320)"), MarkKeyNames()},
            {tr("Error curve: set N to the marked one"), KeyNames({Qt::Key_Return})}};
}

void ErrorCurveView::keyPressEvent(QKeyEvent* event)
{
    // Keys that do not move the mark give no value and fall through to the switch below.
    if (const std::optional<int> mark = SteppedMark(event->key(), marked_)) {
        Mark(*mark);
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // With nothing to pick, Return is still accepted below and does not travel on to the
        // parent.
        if (plot_.sweep != nullptr && marked_ > 0)
            emit nPicked(marked_);
        break;
    default:
        PlotView::keyPressEvent(event);
        return;
    }
    event->accept();
}

void ErrorCurveView::focusInEvent(QFocusEvent* event)
{
    // The mark starts from the N in use each time the view takes the focus.
    marked_ = plot_.n;
    PlotView::focusInEvent(event);
    Redraw();
}

void ErrorCurveView::focusOutEvent(QFocusEvent* event)
{
    PlotView::focusOutEvent(event);
    // The mark is drawn only with the focus, so losing it needs a repaint. marked_ itself keeps
    // its value.
    Redraw();
}

void ErrorCurveView::PickAt(double x)
{
    if (plot_.sweep == nullptr)
        return;
    const int n = Mapping().NAt(x);
    // The mark follows the mouse, so that the keys step on from the N just picked. A drag emits
    // for each move, even when N stays the same.
    marked_ = n;
    emit nPicked(n);
}

}  // namespace lab
