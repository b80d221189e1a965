/*
 * Keeps the painted cells as an image in cells_ and draws the stretch's mark and the drag band
 * over it, so moving either leaves the cells alone. A change of range, width, style or visibility
 * goes through AskForColumns, which emits columnsWanted; SetColumns takes the answer if it fits
 * the present range and width, and RepaintCells draws it into the image. Mouse input over the
 * cells emits requests and changes nothing here; SetStretch and SetRange bring the new values in.
 * The harmonic span and the colour range belong to the view and need no new columns.
 */
#include "lab/spectrogram_view.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "analysis/constants.h"
#include "drawing/style.h"
#include "drawing/unreadable.h"
#include "lab/screen_number.h"

namespace lab {

namespace {

// Frames in one stretch. A file shorter than this has no columns, and the view paints no cells and
// asks for none.
constexpr std::int64_t Stretch = analysis::SampleCount;
// Qt counts wheel turns in eighths of a degree, so 120 is one notch of 15 degrees.
constexpr int WheelStepAngle = 120;
constexpr int SecondsDecimals = 3;
constexpr int MarkWidth = 2;
constexpr QRgb DragBandColor = qRgba(255, 255, 255, 90);

}  // namespace

SpectrogramView::SpectrogramView(QWidget* parent) : PlotView(parent)
{
    setAccessibleName(tr("Spectrogram"));
    setCursor(Qt::PointingHandCursor);
    setToolTip(
        tr("Click or drag to move the stretch; the wheel zooms with the overview, over the harmonics "
           "(or with Ctrl) it zooms the harmonics"));
    setWhatsThis(
        tr("<p><b>Spectrogram</b>: the amplitude of each of the 320 harmonics over the time the overview "
           "shows, one stretch of 640 frames per pixel column, in dB. The stretch is marked in orange; grey "
           "columns are still being computed, hatched ones reach past what the file could give.</p>"
           "<p>Click or drag to move the stretch; the wheel zooms in and out with the overview. Over the "
           "harmonic numbers at the left, or with Ctrl held, the wheel zooms the harmonics instead, and a drag "
           "along the numbers shows just the harmonics it covers; the buttons above show harmonics 1 to 16 "
           "or all of them, and the colour range sets how far below the loudest cell the colours reach.</p>"));
}

QString SpectrogramView::Description() const
{
    if (frames_ < Stretch || rate_ <= 0)
        return tr("Harmonics over time. No sound open.");
    const auto seconds = [this](std::int64_t frame) {
        return ScreenNumber(static_cast<double>(frame) / rate_, SecondsDecimals);
    };
    const int columns = columns_ ? columns_->columns : 0;
    const int exact = columns_ ? columns_->exact : 0;
    const int unreadable = columns_ ? columns_->unreadable : 0;
    QString text =
        tr("Harmonics %6 to %7 over time from %1 s to %2 s, with the stretch marked at frame %3. "
           "%4 of %5 columns computed.")
            .arg(seconds(first_), seconds(first_ + visible_), ScreenNumber(static_cast<long long>(stretch_)),
                 ScreenNumber(static_cast<long long>(exact)), ScreenNumber(static_cast<long long>(columns)),
                 ScreenNumber(static_cast<long long>(span_.first)), ScreenNumber(static_cast<long long>(span_.last)));
    // The unreadable columns are the last ones, so the first of them is at columns - unreadable:
    // with 800 columns and 50 unreadable, wanted[750] gives the time. A count above zero also
    // means columns_ is set.
    if (unreadable > 0)
        text += u' ' +
                tr("%2 columns from %1 s on are marked unreadable: their stretches run past what the file could give.")
                    .arg(seconds(columns_->wanted[static_cast<std::size_t>(columns - unreadable)]),
                         ScreenNumber(static_cast<long long>(unreadable)));
    return text;
}

// With null columns the plot still carries the range, span and style, which is what Area and the
// mouse code need to map pixels.
drawing::SpectrogramPlot SpectrogramView::PlotOf(const std::shared_ptr<const SpectrogramColumns>& columns) const
{
    drawing::SpectrogramPlot plot;
    plot.first = first_;
    plot.frames = visible_;
    plot.rate = rate_;
    plot.rangeDb = rangeDb_;
    plot.firstHarmonic = span_.first;
    plot.lastHarmonic = span_.last;
    plot.style = Style();
    if (columns) {
        // The pointer aims at the amplitudes but shares ownership of the whole snapshot, so
        // nothing is copied and the cells live as long as the plot does.
        plot.amplitudes = std::shared_ptr<const std::vector<double>>(columns, &columns->amplitudes);
        plot.columns = columns->columns;
    }
    return plot;
}

drawing::SpectrogramPlot SpectrogramView::PicturePlot(const QString& title) const
{
    drawing::SpectrogramPlot plot = PlotOf(columns_);
    plot.title = title;
    // A fixed font size and line width replace the widget's style, so the picture does not depend
    // on the view's own.
    plot.style = {drawing::SpectrogramFontPixelSize, 1};
    return plot;
}

void SpectrogramView::SetSpan(const document::HarmonicSpan& span)
{
    // Normalised before the comparison, so a request that comes down to the span already shown
    // neither repaints nor signals.
    const document::HarmonicSpan shown = document::SpanBetween(span.first, span.last);
    if (shown == span_)
        return;
    span_ = shown;
    RepaintCells();
    emit spanChanged(span_);
}

void SpectrogramView::SetRangeDb(double rangeDb)
{
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // ranges.
    if (rangeDb == rangeDb_ || !(rangeDb > 0.0))
        return;
    rangeDb_ = rangeDb;
    RepaintCells();
}

bool SpectrogramView::OnHarmonicAxis(const QPointF& at) const
{
    const QRect area = Area();
    return at.x() < area.left() && at.y() >= area.top() && at.y() <= area.bottom();
}

QRect SpectrogramView::Area() const
{
    // Goes through the same mapping as the mouse code, so hit tests and cells agree on where the
    // axes end.
    return drawing::MapSpectrogram(PlotOf(nullptr), PlotRect()).Area();
}

int SpectrogramView::ColumnCount() const
{
    return frames_ >= Stretch ? std::max(0, Area().width()) : 0;
}

std::int64_t SpectrogramView::FrameAt(double x) const
{
    const QRect area = Area();
    if (area.width() <= 0 || visible_ <= 0)
        return first_;
    const double fraction = std::clamp((x - area.left()) / area.width(), 0.0, 1.0);
    // At the right edge the fraction is 1 and the sum is one frame past the view, so it is capped:
    // with first_ 1000 and visible_ 500, the edge gives 1499 and not 1500.
    return std::min(first_ + static_cast<std::int64_t>(fraction * static_cast<double>(visible_)),
                    first_ + visible_ - 1);
}

void SpectrogramView::SetFile(std::int64_t frames, int rate)
{
    frames_ = frames;
    rate_ = rate;
    first_ = 0;
    visible_ = frames;
    stretch_ = 0;
    // Dropped explicitly because AskForColumns compares just range and width; a new file of the
    // same length would otherwise keep the old file's cells.
    columns_.reset();
    RepaintCells();
    AskForColumns();
}

void SpectrogramView::SetRange(std::int64_t first, std::int64_t visible)
{
    if (first == first_ && visible == visible_)
        return;
    first_ = first;
    visible_ = visible;
    AskForColumns();
}

void SpectrogramView::SetStretch(std::int64_t start)
{
    if (start == stretch_)
        return;
    stretch_ = start;
    Redraw();  // the cells stay: only the mark moves
}

void SpectrogramView::SetColumns(std::shared_ptr<const SpectrogramColumns> columns)
{
    // A snapshot for an earlier range or width can arrive after the view has moved on. Taking it
    // would put cells at the wrong times, and its column count could differ from the area's width.
    if (!columns || columns->first != first_ || columns->visible != visible_ || columns->columns != ColumnCount())
        return;
    columns_ = std::move(columns);
    RepaintCells();
}

// Every change that can make the columns stale ends here. Columns that still fit are kept, so the
// view has something to paint while the answer is awaited; if nothing is asked, or no answer comes
// during the signal, the image is repainted with what is held.
void SpectrogramView::AskForColumns()
{
    if (columns_ && (columns_->first != first_ || columns_->visible != visible_ || columns_->columns != ColumnCount()))
        columns_.reset();
    // Out of sight (a tab behind another, say), it costs nothing: it asks
    // when it is next painted.
    askWhenSeen_ = frames_ >= Stretch && !Seen();
    if (frames_ >= Stretch && !askWhenSeen_) {
        // A directly connected receiver can call SetColumns while the signal is being emitted, and
        // that has repainted already. Holding the old pointer also keeps its snapshot alive, so a
        // new one cannot have the same address and look unchanged.
        const std::shared_ptr<const SpectrogramColumns> before = columns_;
        emit columnsWanted(first_, visible_, ColumnCount());
        if (columns_ != before)
            return;  // the answer came at once and is painted
    }
    RepaintCells();
}

void SpectrogramView::RepaintCells()
{
    const qreal ratio = devicePixelRatioF();
    // The image is made in device pixels and then told its ratio, so painting still uses the
    // widget's coordinates: a view of 400 by 300 at ratio 1.5 gets 600 by 450 pixels.
    cells_ = QImage((QSizeF(size()) * ratio).toSize(), QImage::Format_RGB32);
    cells_.setDevicePixelRatio(ratio);
    cells_.fill(drawing::BackgroundColor);
    if (frames_ >= Stretch && !cells_.isNull()) {
        QPainter painter(&cells_);
        drawing::PaintSpectrogram(painter, PlotRect(), PlotOf(columns_));
        // What is not computed yet is grey, not silence; what cannot be read (the last columns) is hatched.
        const QRect area = Area();
        // Without a snapshot the count is 0, so every column of the area reads as -1 below and
        // turns grey.
        const int count = columns_ ? columns_->columns : 0;
        int unreadableFrom = area.width();
        for (int c = 0; c < area.width(); ++c) {
            const std::int64_t shown = c < count ? columns_->shown[static_cast<std::size_t>(c)] : -1;
            if (shown == SpectrogramColumns::Unreadable)
                unreadableFrom = std::min(unreadableFrom, c);
            else if (shown < 0)
                painter.fillRect(QRect(area.left() + c, area.top(), 1, area.height()), QColor(drawing::GridColor));
        }
        // The hatching is one rectangle from the first unreadable column to the right edge, which
        // relies on no readable column following an unreadable one.
        if (unreadableFrom < area.width())
            drawing::PaintUnreadable(painter,
                                     QRect(QPoint(area.left() + unreadableFrom, area.top()), area.bottomRight()),
                                     drawing::PlotStyle{});
    }
    Redraw();
}

void SpectrogramView::PaintPlot(QPainter& painter, const QRectF& rect) const
{
    if (frames_ < Stretch)
        return;
    // The cells come ready from the image, so a moved mark costs one image copy and not a repaint
    // of all columns.
    painter.drawImage(rect.topLeft(), cells_);
    const QRect area = Area();
    if (visible_ <= 0 || area.width() <= 0)
        return;
    // The stretch as an outlined band, at least a mark's width across.
    const auto xOf = [&](std::int64_t frame) {
        // With the area's left at 50, 800 columns and 80000 frames in view, a frame 1000 past
        // first_ falls at x = 60, and a stretch of 640 frames is 6.4 pixels wide.
        return area.left() + static_cast<double>(frame - first_) * area.width() / static_cast<double>(visible_);
    };
    const double left = std::clamp(xOf(stretch_), double(area.left()), double(area.right() + 1));
    const double right = std::clamp(xOf(stretch_ + Stretch), double(area.left()), double(area.right() + 1));
    if (right < area.left() || left > area.right())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen{QColor(drawing::HighlightColor)};
    pen.setWidth(MarkWidth);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(left, area.top(), std::max(right - left, double(MarkWidth)), area.height() - 1));
    painter.restore();
}

void SpectrogramView::mousePressEvent(QMouseEvent* event)
{
    // A press on the harmonic numbers starts a drag and is kept from the base class. A left press
    // elsewhere asks for the stretch at once, without waiting for the release.
    if (event->button() == Qt::LeftButton && frames_ >= Stretch && OnHarmonicAxis(event->position())) {
        draggingHarmonics_ = true;
        // Both ends start at the press, so the band does not begin with the end of an earlier
        // drag.
        dragFromY_ = dragToY_ = event->position().y();
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton)
        RequestAt(event->position().x());
    PlotView::mousePressEvent(event);
}

void SpectrogramView::mouseMoveEvent(QMouseEvent* event)
{
    // The flag is tested before the buttons, so a drag begun on the axis stays a harmonic drag
    // even when the pointer strays over the cells.
    if (draggingHarmonics_) {
        dragToY_ = event->position().y();
        update();  // the band is painted over the image
    } else if (event->buttons() & Qt::LeftButton) {
        RequestAt(event->position().x());
    }
    PlotView::mouseMoveEvent(event);
}

void SpectrogramView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && draggingHarmonics_) {
        draggingHarmonics_ = false;
        // Mapped at release with the present span and size, the same geometry the cells were drawn
        // with.
        const drawing::SpectrogramMapping mapping = drawing::MapSpectrogram(PlotOf(nullptr), PlotRect());
        const int from = mapping.HarmonicAt(static_cast<int>(std::floor(dragFromY_)));
        const int to = mapping.HarmonicAt(static_cast<int>(std::floor(event->position().y())));
        // A click on the numbers without a drag leaves the harmonics as they are.
        if (std::abs(event->position().y() - dragFromY_) >= QApplication::startDragDistance())
            SetSpan(document::SpanBetween(from, to));
        update();
        event->accept();
        return;
    }
    PlotView::mouseReleaseEvent(event);
}

void SpectrogramView::wheelEvent(QWheelEvent* event)
{
    // Whole notches only: a delta of 240 gives 2 steps, while one of 60 gives 0 and is passed to
    // the base class.
    const int steps = event->angleDelta().y() / WheelStepAngle;
    if (steps == 0 || frames_ < Stretch) {
        PlotView::wheelEvent(event);
        return;
    }
    if (OnHarmonicAxis(event->position()) || (event->modifiers() & Qt::ControlModifier)) {
        // The harmonic under the pointer stays where it is: up the axis, harmonic h covers h - 1/2 .. h + 1/2.
        const QRect area = Area();
        const double fromTop = (event->position().y() - area.top()) / std::max(1, area.height());
        // fromTop is 0 at the top edge and 1 at the bottom. For harmonics 1 to 16, a pointer a
        // quarter of the way down gives 16.5 - 0.25 * 16 = 12.5, the border between harmonics 12
        // and 13.
        const double anchor = span_.last + 0.5 - fromTop * span_.Count();
        SetSpan(document::ZoomSpan(span_, anchor, steps));
    } else {
        emit zoomRequested(FrameAt(event->position().x()), steps);
    }
    event->accept();
}

void SpectrogramView::ApplyStyle(const drawing::PlotStyle& /*style*/)
{
    // The new style is not needed as an argument because PlotOf reads Style(). Other axis sizes
    // can change the area's width and with it the number of columns.
    AskForColumns();
}

void SpectrogramView::resizeEvent(QResizeEvent* event)
{
    // Not PlotView's: the columns follow the new width.
    QWidget::resizeEvent(event);
    AskForColumns();
}

void SpectrogramView::showEvent(QShowEvent* event)
{
    PlotView::showEvent(event);
    // Columns may have gone stale while the view was hidden. If it still is not in sight, this
    // just sets askWhenSeen_ and the first paint asks.
    AskForColumns();
}

void SpectrogramView::paintEvent(QPaintEvent* event)
{
    // Brought into sight: ask for what changed meanwhile, once this paint is done.
    if (askWhenSeen_) {
        // Cleared before the call is queued, so further paints do not queue it again. The call
        // waits for the event loop because AskForColumns replaces cells_, which this paint is
        // about to draw.
        askWhenSeen_ = false;
        QMetaObject::invokeMethod(this, &SpectrogramView::AskForColumns, Qt::QueuedConnection);
    }
    PlotView::paintEvent(event);
    if (!draggingHarmonics_)
        return;
    // The harmonics a drag would show, as a band across the cells.
    const QRect area = Area();
    // A drag can go up or down and leave the area, so the ends are sorted and then clamped to it.
    const double top = std::clamp(std::min(dragFromY_, dragToY_), double(area.top()), double(area.bottom()));
    const double bottom = std::clamp(std::max(dragFromY_, dragToY_), double(area.top()), double(area.bottom()));
    QPainter painter(this);
    painter.fillRect(QRectF(area.left(), top, area.width(), bottom - top + 1), QColor::fromRgba(DragBandColor));
}

void SpectrogramView::RequestAt(double x)
{
    if (frames_ >= Stretch)
        emit stretchRequested(FrameAt(x) - Stretch / 2);
}

}  // namespace lab
