/*
 * Shows one spectrum held in plot_ and lets the user read, mark, mute and solo its harmonics. The
 * tables may be ordered, so a harmonic's number is not its place in them: EntryOf finds the entry,
 * and the texts are built from that. Mouse and keys change the mark and the span here, but muting
 * and soloing are emitted as requests, and SetTables brings in the switches to show. Null tables
 * mean that no sound is open, which the methods test before they read any entry. The mark is drawn
 * and described while the view has the focus.
 */
#include "lab/spectrum_view.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStringList>
#include <QToolTip>
#include <QWheelEvent>

#include "analysis/note_name.h"
#include "analysis/term.h"
#include "drawing/figure.h"
#include "lab/harmonic_mark.h"
#include "lab/screen_number.h"
#include "lab/switch_words.h"

namespace lab {

namespace {

constexpr int HzDecimals = 1;
constexpr int AmplitudeDecimals = 2;
constexpr int PhaseDecimals = 1;
// The description is also read aloud by screen readers, so a long list is cut here and the rest
// counted.
constexpr int ListedInUse = 12;  // harmonics named in the description before "and k more"
// One wheel notch, in Qt's eighths of a degree.
constexpr int WheelStepAngle = 120;
constexpr QRgb DragBandColor = qRgba(30, 100, 210, 60);

QString Integer(int value)
{
    return ScreenNumber(static_cast<long long>(value));
}

}  // namespace

SpectrumView::SpectrumView(QWidget* parent) : PlotView(parent)
{
    setAccessibleName(tr("Spectrum"));
    setMouseTracking(true);
    setToolTip(tr("The amplitude of every harmonic; hover a bar to read it, click it to mute it"));
    setWhatsThis(
        tr("<p><b>Spectrum</b>: the amplitude of each of the 320 harmonics of the 640 samples. "
           "The N harmonics of the rebuild are orange, the others grey; a muted harmonic is hatched, "
           "a soloed one outlined.</p>"
           "<p>Click a bar to mute or unmute its harmonic, Shift+click to solo it. The wheel zooms the "
           "harmonics around the pointer, a drag across bars shows just those, and the buttons above "
           "show harmonics 1 to 16 or all of them.</p>"
           "<p>Hover a bar, or use Left/Right (Page Up/Page Down by ten, Home/End) while the view "
           "has the focus, to read a harmonic's frequency, amplitude and phase; Space or M mutes the "
           "marked harmonic, S solos it.</p>"));
}

void SpectrumView::SetTables(std::shared_ptr<const analysis::SpectrumTables> tables, int n, int rate,
                             const analysis::Switches& switches)
{
    // The tables are shared, not copied. The mark and the span are left as they are, so both stay
    // on the same harmonics when another spectrum comes in.
    plot_.tables = std::move(tables);
    plot_.n = n;
    plot_.rate = rate;
    plot_.switches = switches;
    Redraw();
}

void SpectrumView::Clear()
{
    // Dropping the tables is enough to show nothing; scale, span, switches and mark stay for the
    // next tables.
    plot_.tables = nullptr;
    Redraw();
}

void SpectrumView::SetScale(drawing::AmplitudeScale scale)
{
    plot_.scale = scale;
    Redraw();
}

void SpectrumView::SetSpan(const document::HarmonicSpan& span)
{
    // Normalised first, so that equal spans compare equal and the zoom bar's echo ends at the
    // return below.
    const document::HarmonicSpan shown = document::SpanBetween(span.first, span.last);
    if (shown == span_)
        return;
    span_ = shown;
    // The plot holds its own copy of the span for painting, so the two must change together.
    plot_.firstHarmonic = span_.first;
    plot_.lastHarmonic = span_.last;
    Redraw();
    emit spanChanged(span_);
}

void SpectrumView::OpenOn(const document::HarmonicSpan& span)
{
    // Compared with the span last opened on and not with the one shown, so opening again on the
    // same span keeps the user's zoom: after OpenOn with 1 to 16 and a zoom to 3 to 8, a second
    // OpenOn with 1 to 16 leaves 3 to 8.
    if (span == opened_)
        return;
    opened_ = span;
    SetSpan(span);
}

drawing::SpectrumPlot SpectrumView::PicturePlot() const
{
    // A copy, so the picture's font and line width do not reach the screen; the tables are still
    // shared.
    drawing::SpectrumPlot plot = plot_;
    plot.style = {drawing::FigureFontPixelSize, drawing::FigureLineWidth};
    return plot;
}

int SpectrumView::EntryOf(int harmonic) const
{
    // Out of range covers 0 as well, the value of an unset mark, so callers can pass marked_
    // without testing it first.
    if (plot_.tables == nullptr || harmonic < 1 || harmonic > analysis::HighestHarmonic)
        return -1;
    // Ordering moves whole entries: look for the one that holds this harmonic.
    for (int entry = 1; entry <= analysis::HighestHarmonic; ++entry)
        if (plot_.tables->Harmonic[static_cast<std::size_t>(entry)] == static_cast<float>(harmonic))
            return entry;
    return -1;
}

QString SpectrumView::ToolTipAt(double x) const
{
    if (plot_.tables == nullptr)
        return {};
    const int harmonic = Mapping().HarmonicAt(x);
    // A position off the bars gives no entry, and the empty text makes the tooltip fall back to
    // the general one.
    const int entry = EntryOf(harmonic);
    if (entry < 0)
        return {};
    const analysis::Term row = analysis::TermOf(*plot_.tables, entry, plot_.rate);
    QString text = tr("Harmonic %1, %2 Hz\nAmplitude %3\nPhase %4°")
                       .arg(Integer(harmonic))
                       .arg(ScreenNumber(row.frequencyHz, HzDecimals))
                       .arg(ScreenNumber(row.amplitude, AmplitudeDecimals))
                       .arg(ScreenNumber(row.phaseDeg, PhaseDecimals));
    // The note line is left out when the frequency has no note name.
    if (const std::string note = analysis::NoteName(row.frequencyHz); !note.empty())
        text += u'\n' + tr("Note %1").arg(QString::fromStdString(note));
    return text;
}

QString SpectrumView::Readout(int harmonic) const
{
    // The same text serves the description and the box painted by the mark, so what is read aloud
    // and what is seen agree. It is empty for a harmonic without an entry.
    const int entry = EntryOf(harmonic);
    if (entry < 0)
        return {};
    const analysis::Term row = analysis::TermOf(*plot_.tables, entry, plot_.rate);
    const QString text = tr("Harmonic %1, %2 Hz, amplitude %3, phase %4°")
                             .arg(Integer(harmonic))
                             .arg(ScreenNumber(row.frequencyHz, HzDecimals))
                             .arg(ScreenNumber(row.amplitude, AmplitudeDecimals))
                             .arg(ScreenNumber(row.phaseDeg, PhaseDecimals));
    // The entry number is added because it is the place in the ordered tables, which can differ
    // from the harmonic's number.
    return drawing::EntryInUse(plot_, entry) ? tr("%1, in the rebuild (entry %2)").arg(text, Integer(entry)) :
                                               tr("%1, not in the rebuild (entry %2)").arg(text, Integer(entry));
}

QString SpectrumView::Description() const
{
    if (plot_.tables == nullptr)
        return tr("The amplitudes of the 320 harmonics. No sound open.");
    const analysis::SpectrumTables& tables = *plot_.tables;
    QStringList inUse;
    int count = 0;
    for (int entry = 1; entry <= analysis::HighestHarmonic; ++entry) {
        if (!drawing::EntryInUse(plot_, entry))
            continue;
        // Counting goes on after the list is full, so the remainder is known: with 40 in use, 12
        // are named and the text ends in 28 more.
        if (++count <= ListedInUse)
            inUse << Integer(static_cast<int>(tables.Harmonic[static_cast<std::size_t>(entry)]));
    }
    QString used = count == 0 ? tr("none") : inUse.join(QStringLiteral(", "));
    if (count > ListedInUse)
        used = tr("%1 and %n more", nullptr, count - ListedInUse).arg(used);
    const QString loudest = Readout(LoudestHarmonic());
    // Under switches the harmonics in use are no longer the first N.
    QString text = plot_.switches.Any() ?
                       tr("The amplitudes of the 320 harmonics. In the rebuild under the switches: %1. Loudest: %2.")
                           .arg(used, loudest) :
                       tr("The amplitudes of the 320 harmonics. The N = %1 harmonics in the rebuild: %2. Loudest: %3.")
                           .arg(Integer(plot_.n), used, loudest);
    if (const QString switched = SwitchesSentence(plot_.switches); !switched.isEmpty())
        text += u' ' + switched;
    // Put in front, so the harmonic the user has just moved to is heard before the long summary.
    if (marked_ > 0 && hasFocus())
        text = tr("Marked: %1. %2").arg(Readout(marked_), text);
    return text;
}

QString SpectrumView::Marked() const
{
    // An unset mark gives -1 here and so an empty text, as does a view without the focus.
    const int entry = EntryOf(marked_);
    if (entry < 0 || !hasFocus())
        return {};
    const analysis::Term row = analysis::TermOf(*plot_.tables, entry, plot_.rate);
    QStringList parts{tr("harmonic %1").arg(Integer(marked_))};
    if (const std::string note = analysis::NoteName(row.frequencyHz); !note.empty())
        parts << tr("note %1").arg(QString::fromStdString(note));
    parts << tr("amplitude %1").arg(ScreenNumber(row.amplitude, AmplitudeDecimals))
          << SwitchWord(plot_.switches, marked_)
          << (drawing::EntryInUse(plot_, entry) ? tr("in the rebuild") : tr("not in the rebuild"));
    return parts.join(QStringLiteral(", "));
}

int SpectrumView::LoudestHarmonic() const
{
    // 0 is also the value of marked_ before a harmonic is marked, so a focus without a sound
    // leaves it unset.
    if (plot_.tables == nullptr)
        return 0;
    const analysis::SpectrumTables& tables = *plot_.tables;
    int loudest = 1;
    // The strict comparison keeps the earlier entry when two have the same power.
    for (int entry = 2; entry <= analysis::HighestHarmonic; ++entry)
        if (tables.Power[static_cast<std::size_t>(entry)] > tables.Power[static_cast<std::size_t>(loudest)])
            loudest = entry;
    // The search runs over entries, while callers want the harmonic stored in the winning one.
    return static_cast<int>(tables.Harmonic[static_cast<std::size_t>(loudest)]);
}

void SpectrumView::PaintPlot(QPainter& painter, const QRectF& rect) const
{
    // Painted first so that the mark and its readout lie on top.
    drawing::PaintSpectrum(painter, rect, plot_);
    // The mark is the keyboard's: it shows while the view has the focus.
    if (marked_ < 1 || plot_.tables == nullptr || !hasFocus() || !span_.Contains(marked_))
        return;
    const drawing::SpectrumMapping mapping = Mapping();
    const QRect area = mapping.Area();
    const int left = mapping.BarLeft(marked_);
    // A bar ends where the next begins. The last one in the span has no next bar, so the area's
    // edge is used, plus one because QRect::right() is the last pixel inside.
    const int right = marked_ < span_.last ? mapping.BarLeft(marked_ + 1) : area.right() + 1;
    painter.save();
    painter.setPen(MarkPen());
    painter.setBrush(Qt::NoBrush);
    // The frame is wider than the bar by the pen's width at both sides. The corners of a QRect are
    // inclusive, hence the - 1 on the right.
    painter.drawRect(QRect(QPoint(left - MarkPenWidth, area.top()), QPoint(right + MarkPenWidth - 1, area.bottom())));
    painter.restore();
    PaintReadout(painter, rect, Readout(marked_));
}

void SpectrumView::Mark(int harmonic)
{
    if (plot_.tables == nullptr)
        return;
    // Clamped, so stepping past either end stays on the first or the last harmonic.
    marked_ = std::clamp(harmonic, 1, analysis::HighestHarmonic);
    // The axis follows the mark: a harmonic keyed to is one that shows.
    SetSpan(document::SpanHolding(span_, marked_));
    // Needed even after SetSpan, which returns without redrawing when the mark was already in
    // view.
    Redraw();
}

bool SpectrumView::IsSwitchKey(const QKeyEvent* event) const
{
    const int key = event->key();
    // Modifiers must be absent so that combinations such as Ctrl+S remain the window's shortcuts.
    // Both event and keyPressEvent ask this, so a key claimed from the shortcuts is one that is
    // then handled.
    return marked_ > 0 && plot_.tables != nullptr && event->modifiers() == Qt::NoModifier &&
           (key == Qt::Key_Space || key == Qt::Key_M || key == Qt::Key_S);
}

QList<ShortcutRow> SpectrumView::KeyRows()
{
    return {{tr("Spectrum: mark a harmonic (by one, by ten, the first or the last)"), MarkKeyNames()},
            {tr("Spectrum: mute or unmute the marked harmonic"), KeyNames({Qt::Key_Space, Qt::Key_M})},
            {tr("Spectrum: solo the marked harmonic"), KeyNames({Qt::Key_S})}};
}

void SpectrumView::keyPressEvent(QKeyEvent* event)
{
    // Tested before the stepping keys. The view does not flip the switch itself; it names the
    // marked harmonic and leaves the change to the receiver.
    if (IsSwitchKey(event)) {
        if (event->key() == Qt::Key_S)
            emit soloRequested(marked_);
        else
            emit muteRequested(marked_);
        event->accept();
        return;
    }
    // No value means the key does not move the mark, and it goes on to the base class.
    if (const std::optional<int> mark = SteppedMark(event->key(), marked_)) {
        Mark(*mark);
        event->accept();
        return;
    }
    PlotView::keyPressEvent(event);
}

void SpectrumView::focusInEvent(QFocusEvent* event)
{
    // The mark appears with the focus, on the loudest harmonic the first time.
    if (marked_ == 0)
        marked_ = LoudestHarmonic();
    PlotView::focusInEvent(event);
    Redraw();
}

void SpectrumView::focusOutEvent(QFocusEvent* event)
{
    PlotView::focusOutEvent(event);
    // PaintPlot leaves the mark out without the focus, so the view must be redrawn for it to
    // vanish.
    Redraw();
}

void SpectrumView::mousePressEvent(QMouseEvent* event)
{
    // Over the bars: a click or the start of a drag, told apart on release.
    if (event->button() == Qt::LeftButton && plot_.tables != nullptr &&
        Mapping().HarmonicAt(event->position().x()) > 0) {
        // Nothing is switched yet, since a drag that begins on a bar must not mute it. The press
        // is kept from the base class and waits for the release.
        pressed_ = true;
        dragging_ = false;
        pressAt_ = event->position();
        event->accept();
        return;
    }
    PlotView::mousePressEvent(event);
}

void SpectrumView::mouseMoveEvent(QMouseEvent* event)
{
    if (pressed_ && (event->buttons() & Qt::LeftButton)) {
        // Only the horizontal distance counts. Once the flag is set it holds until the release, so
        // a drag brought back to its start still zooms and does not turn into a click.
        if (!dragging_ && std::abs(event->position().x() - pressAt_.x()) >= QApplication::startDragDistance())
            dragging_ = true;
        if (dragging_) {
            dragTo_ = event->position().x();
            update();  // the band is painted over the image
        }
    }
    PlotView::mouseMoveEvent(event);
}

void SpectrumView::mouseReleaseEvent(QMouseEvent* event)
{
    // A release without a press on the bars, or of another button, is not this gesture's and
    // leaves its state alone.
    if (event->button() != Qt::LeftButton || !pressed_) {
        PlotView::mouseReleaseEvent(event);
        return;
    }
    pressed_ = false;
    // Taken before SetSpan or Mark can change the span, so the release is read on the axis the
    // user saw.
    const drawing::SpectrumMapping mapping = Mapping();
    const QRect area = mapping.Area();
    if (dragging_) {
        // The harmonics the band covers, the ends clamped to the area.
        dragging_ = false;
        // Without the clamp, a drag released beyond the bars would give a position that belongs to
        // no harmonic.
        const auto clamped = [&](double x) { return std::clamp(x, double(area.left()), double(area.right())); };
        SetSpan(document::SpanBetween(mapping.HarmonicAt(clamped(pressAt_.x())),
                                      mapping.HarmonicAt(clamped(event->position().x()))));
        update();
    } else if (const int harmonic = mapping.HarmonicAt(event->position().x()); harmonic > 0) {
        // A click marks the harmonic, as the keys do, and switches it.
        Mark(harmonic);
        // The click has the same two outcomes as the keys: Shift stands for S, a plain click for
        // Space or M.
        if (event->modifiers() & Qt::ShiftModifier)
            emit soloRequested(harmonic);
        else
            emit muteRequested(harmonic);
    }
    event->accept();
}

void SpectrumView::wheelEvent(QWheelEvent* event)
{
    const int steps = event->angleDelta().y() / WheelStepAngle;
    // Turns of less than a notch, such as a delta of 60, come to 0 steps and are passed on.
    if (steps == 0 || plot_.tables == nullptr) {
        PlotView::wheelEvent(event);
        return;
    }
    // HarmonicPosition gives the zoom its anchor under the pointer; unlike in the spectrogram, the
    // wheel needs no modifier to zoom the harmonics.
    SetSpan(document::ZoomSpan(span_, Mapping().HarmonicPosition(event->position().x()), steps));
    event->accept();
}

void SpectrumView::paintEvent(QPaintEvent* event)
{
    PlotView::paintEvent(event);
    if (!dragging_)
        return;
    // The harmonics a drag would show, as a band across the area.
    const QRect area = Mapping().Area();
    // The press may lie to either side of the pointer, so the ends are sorted, then clamped to
    // keep the band inside the area.
    const double left = std::clamp(std::min(pressAt_.x(), dragTo_), double(area.left()), double(area.right()));
    const double right = std::clamp(std::max(pressAt_.x(), dragTo_), double(area.left()), double(area.right()));
    QPainter painter(this);
    painter.fillRect(QRectF(left, area.top(), right - left + 1, area.height()), QColor::fromRgba(DragBandColor));
}

bool SpectrumView::event(QEvent* event)
{
    // Space is the window's (source and rebuild) and S and M nobody's: with a harmonic marked here they switch it.
    if (event->type() == QEvent::ShortcutOverride && IsSwitchKey(static_cast<QKeyEvent*>(event))) {
        // Qt sends ShortcutOverride before it looks for a shortcut. Accepting it makes the key
        // arrive in keyPressEvent; otherwise the window's shortcut for Space would take it.
        event->accept();
        return true;
    }
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // Over a bar its harmonic; elsewhere what the view shows.
        const QString text = ToolTipAt(help->pos().x());
        // The text is looked up in the widget's coordinates but shown at the global position,
        // which is what showText expects.
        QToolTip::showText(help->globalPos(), text.isEmpty() ? toolTip() : text, this);
        return true;
    }
    return PlotView::event(event);
}

}  // namespace lab
