/*
 * Draws a file's envelope for the range of frames in view and turns mouse and key input into
 * requests. Input never moves the stretch here: it emits stretchRequested or stepRequested, and
 * the band moves when SetStretch is called. Zooming, scrolling, resizing and a new envelope go
 * through SetVisible, which limits the range, rebuilds the pixel columns, redraws and emits
 * visibleChanged. SetFile must come before SetEnvelope, since the envelope's columns and its
 * readable count are measured against the file's length.
 */
#include "lab/overview_view.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "analysis/constants.h"
#include "lab/screen_number.h"

namespace lab {

namespace {

constexpr std::int64_t Stretch = analysis::SampleCount;
// Zoomed in all the way, this many stretches fill the view: each is then
// several pixels wide in a view of any usual width.
constexpr std::int64_t FewestStretchesInView = 8;
// Qt gives wheel angles in eighths of a degree, so a common 15-degree notch is 120.
constexpr int WheelStepAngle = 120;
constexpr int SecondsDecimals = 3;
// Larger than any file's length, so the test readable < frames_ fails when nothing is unreadable.
constexpr std::int64_t NoneUnreadable = std::numeric_limits<std::int64_t>::max();

}  // namespace

OverviewView::OverviewView(QWidget* parent) : PlotView(parent)
{
    setAccessibleName(tr("Overview"));
    setCursor(Qt::PointingHandCursor);
    setToolTip(
        tr("Click or drag to move the stretch; the wheel zooms. Keys: Left/Right, Page Up/Page Down, "
           "Home/End"));
    setWhatsThis(
        tr("<p><b>Overview</b>: the whole file as its envelope (the lowest and highest sample of each "
           "column), with the 640 analysed frames, the stretch, as an orange band.</p>"
           "<p>Click or drag to move the stretch; the wheel zooms in and out. With the focus here, "
           "Left/Right move it by one frame, Page Up/Page Down by 640, Home/End to either end.</p>"));
}

QString OverviewView::Description() const
{
    if (frames_ <= 0 || plot_.rate <= 0)
        return tr("The whole file with the stretch marked. No sound open.");
    const auto seconds = [this](std::int64_t frame) {
        return ScreenNumber(static_cast<double>(frame) / plot_.rate, SecondsDecimals);
    };
    // The last frame is inclusive: with 640 frames, a stretch starting at 100 reads as 100 to 739.
    QString text = tr("The whole file, %1 s, with the stretch marked: frames %2 to %3, from %4 s.")
                       .arg(seconds(frames_))
                       .arg(ScreenNumber(static_cast<long long>(plot_.stretchStart)))
                       .arg(ScreenNumber(static_cast<long long>(plot_.stretchStart + Stretch - 1)))
                       .arg(seconds(plot_.stretchStart));
    if (visible_ < frames_)
        text += u' ' + tr("Zoomed in: %1 s to %2 s shown.").arg(seconds(first_), seconds(first_ + visible_));
    if (!envelope_)
        text += u' ' + tr("The envelope is still being read.");
    else if (plot_.readable < frames_)
        text += u' ' + tr("Only the first %1 s could be read; the rest, to the end, is marked unreadable.")
                           .arg(seconds(plot_.readable));
    return text;
}

void OverviewView::SetFile(std::int64_t frames, int rate)
{
    frames_ = frames;
    plot_.rate = rate;
    // The old envelope goes before the columns are rebuilt, or the new file would be drawn with
    // the old one's shape. The stretch start is left alone until SetStretch.
    envelope_.reset();
    plot_.readable = NoneUnreadable;
    first_ = 0;
    visible_ = frames;
    UpdateColumns();
    Redraw();
    emit visibleChanged(first_, visible_);
}

void OverviewView::SetEnvelope(std::shared_ptr<const std::vector<analysis::EnvelopeColumn>> envelope,
                               std::int64_t readable)
{
    envelope_ = std::move(envelope);
    // A count that reaches the end of the file means that everything was read, so it becomes the
    // marker.
    plot_.readable = readable < frames_ ? readable : NoneUnreadable;
    // A finer envelope may allow closer zoom, a coarser one needs a wider view.
    SetVisible(first_, visible_);
}

// Keeps the zoom and position, so no visibleChanged is emitted.
void OverviewView::ClearEnvelope()
{
    envelope_.reset();
    plot_.readable = NoneUnreadable;
    UpdateColumns();
    Redraw();
}

void OverviewView::SetStretch(std::int64_t start)
{
    const bool moved = start != plot_.stretchStart;
    plot_.stretchStart = start;
    // A stretch even partly outside the view is centred: with 10000 frames in view and a 640-frame
    // stretch starting at 20000, the view starts at 20000 + 320 - 5000 = 15320, unless the file's
    // ends limit it.
    if (start < first_ || start + Stretch > first_ + visible_)
        SetVisible(start + Stretch / 2 - visible_ / 2, visible_);
    else if (moved)  // a change of N or order shows the same stretch: the picture stands
        Redraw();
}

void OverviewView::ZoomAround(std::int64_t anchor, int steps)
{
    if (frames_ <= 0 || steps == 0)
        return;
    std::int64_t visible = visible_;
    for (int i = 0; i < std::abs(steps); ++i)
        visible = steps > 0 ? visible / 2 : visible * 2;
    // Limited before the new start is worked out, so that the start fits the width really shown.
    // For example, going from 100000 frames at 0 to 50000 around frame 25000 gives a fraction of
    // 0.25 and a start of 12500.
    visible = std::clamp(visible, std::min(SmallestVisible(), frames_), frames_);
    // Keeps the frame under the pointer where it is.
    const double fraction = visible_ > 0 ? static_cast<double>(anchor - first_) / visible_ : 0.0;
    SetVisible(anchor - static_cast<std::int64_t>(fraction * visible), visible);
}

void OverviewView::SetVisible(std::int64_t first, std::int64_t visible)
{
    // The inner min keeps the lower bound from passing the upper one in a short file, which
    // std::clamp does not allow. The width is settled first because the limit for first_ depends
    // on it.
    visible_ = std::clamp(visible, std::min(SmallestVisible(), frames_), frames_);
    first_ = std::clamp<std::int64_t>(first, 0, frames_ - visible_);
    UpdateColumns();
    Redraw();
    emit visibleChanged(first_, visible_);
}

std::int64_t OverviewView::SmallestVisible() const
{
    // No pixel column may be finer than an envelope column: it would have nothing to show.
    const std::int64_t width = std::max(1, Mapping().Area().width());
    const std::int64_t columns = envelope_ ? static_cast<std::int64_t>(envelope_->size()) : 0;
    // Rounded up, so a pixel never covers less than an envelope column: 1000001 frames in 1000
    // columns give 1001, and a plot 800 pixels wide then shows at least 800800 frames.
    const std::int64_t perColumn = columns == 0 ? 1 : (frames_ + columns - 1) / columns;
    return std::max(FewestStretchesInView * Stretch, width * perColumn);
}

void OverviewView::UpdateColumns()
{
    // Mapping() is built from plot_, so the range is stored before the area is asked for.
    plot_.first = first_;
    plot_.frames = visible_;
    std::vector<analysis::EnvelopeColumn> columns;
    const std::int64_t width = Mapping().Area().width();
    const auto envelopeColumns = envelope_ ? static_cast<std::int64_t>(envelope_->size()) : 0;
    if (envelopeColumns > 0 && visible_ > 0 && width > 0) {
        const std::vector<analysis::EnvelopeColumn>& envelope = *envelope_;
        columns.reserve(static_cast<std::size_t>(width));
        for (std::int64_t p = 0; p < width; ++p) {
            // Neighbouring pixels share a boundary, so no frame is skipped: 10000 frames over 800
            // pixels give pixel 1 the frames from 12 up to, not including, 25. With fewer frames
            // than pixels the two ends can coincide, and the max keeps one frame.
            const std::int64_t from = first_ + p * visible_ / width;
            const std::int64_t to = std::max(from + 1, first_ + (p + 1) * visible_ / width);
            const std::int64_t c0 = analysis::EnvelopeColumnOfFrame(from, frames_, envelopeColumns);
            const std::int64_t c1 = analysis::EnvelopeColumnOfFrame(to - 1, frames_, envelopeColumns);
            analysis::EnvelopeColumn column = envelope[static_cast<std::size_t>(c0)];
            // Merging the extremes of all columns touched keeps a short peak visible when zoomed
            // out.
            for (std::int64_t c = c0 + 1; c <= c1; ++c) {
                column.min = std::min(column.min, envelope[static_cast<std::size_t>(c)].min);
                column.max = std::max(column.max, envelope[static_cast<std::size_t>(c)].max);
            }
            columns.push_back(column);
        }
    }
    // A new vector replaces the old one, so a copy of the plot made earlier keeps its columns.
    // Without an envelope it is empty.
    plot_.columns = std::make_shared<const std::vector<analysis::EnvelopeColumn>>(std::move(columns));
}

void OverviewView::PaintPlot(QPainter& painter, const QRectF& rect) const
{
    if (frames_ > 0)
        drawing::PaintOverview(painter, rect, plot_);
}

QList<ShortcutRow> OverviewView::KeyRows()
{
    return {{tr("Overview: move the stretch by one frame"), KeyNames({Qt::Key_Left, Qt::Key_Right})},
            {tr("Overview: move the stretch by 640 frames"), KeyNames({Qt::Key_PageUp, Qt::Key_PageDown})},
            {tr("Overview: move the stretch to the start or the end"), KeyNames({Qt::Key_Home, Qt::Key_End})}};
}

void OverviewView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        emit stepRequested(-1);
        break;
    case Qt::Key_Right:
        emit stepRequested(1);
        break;
    case Qt::Key_PageUp:
        emit stepRequested(-Stretch);
        break;
    case Qt::Key_PageDown:
        emit stepRequested(Stretch);
        break;
    case Qt::Key_Home:
        emit stretchRequested(0);
        break;
    case Qt::Key_End:
        // The file's length lies past any start that fits, so it asks for the end and the receiver
        // has to limit it.
        emit stretchRequested(frames_);
        break;
    default:
        PlotView::keyPressEvent(event);
        return;
    }
    event->accept();
}

void OverviewView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        RequestAt(event->position().x());
    PlotView::mousePressEvent(event);
}

void OverviewView::mouseMoveEvent(QMouseEvent* event)
{
    // In a move event button() is always NoButton; the held buttons are in buttons().
    if (event->buttons() & Qt::LeftButton)
        RequestAt(event->position().x());
    PlotView::mouseMoveEvent(event);
}

void OverviewView::wheelEvent(QWheelEvent* event)
{
    // Division drops the remainder: 300 gives two steps, while 60 gives none and goes to the base
    // class. A positive angle zooms in.
    const int steps = event->angleDelta().y() / WheelStepAngle;
    if (steps == 0) {
        PlotView::wheelEvent(event);
        return;
    }
    ZoomAt(event->position().x(), steps);
    event->accept();
}

void OverviewView::resizeEvent(QResizeEvent* event)
{
    // Not PlotView's: the columns must follow the new width before the image is painted anew.
    QWidget::resizeEvent(event);
    // A wider plot can raise the smallest range allowed, so the range is limited again.
    SetVisible(first_, visible_);
}

void OverviewView::RequestAt(double x)
{
    // The frame under the pointer becomes the middle of the stretch. With 640 frames, a click at
    // frame 100 requests -220, so receivers must expect a start outside the file.
    if (frames_ > 0)
        emit stretchRequested(Mapping().FrameAt(x) - Stretch / 2);
}

}  // namespace lab
