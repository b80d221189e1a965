#pragma once

#include <memory>

#include <QList>

#include "analysis/spectrum_tables.h"
#include "document/harmonic_span.h"
#include "drawing/spectrum_plot.h"
#include "lab/plot_view.h"
#include "lab/shortcut_row.h"

namespace lab {

// The amplitudes of harmonics 1..320 with those in use highlighted, muted ones
// hatched and soloed ones outlined; hovering a bar tells its harmonic,
// frequency, amplitude and phase. A click on a bar asks to mute or unmute it,
// Shift+click to solo it; the wheel zooms the harmonics around the pointer and
// a drag across bars shows just those. From the keyboard, Left/Right (Page
// Up/Page Down by ten, Home/End) move a marked harmonic whose readout is shown
// in the view and said by screen readers; Space or M mutes it, S solos it.
class SpectrumView : public PlotView {
    Q_OBJECT

public:
    explicit SpectrumView(QWidget* parent = nullptr);

    // The keys it takes while it has the focus, for Help → Keyboard Shortcuts.
    static QList<ShortcutRow> KeyRows();

    // The view's plot keeps tables (a snapshot) until the next SetTables or Clear;
    // switches are those the rebuild follows.
    void SetTables(std::shared_ptr<const analysis::SpectrumTables> tables, int n, int rate,
                   const analysis::Switches& switches = {});
    void Clear();
    void SetScale(drawing::AmplitudeScale scale);
    // The harmonics across the axis.
    void SetSpan(const document::HarmonicSpan& span);
    document::HarmonicSpan Span() const { return span_; }
    // Where a new signal's spectrum opens: shown when it differs from where the
    // last one opened, so that a zoom of the user's outlives a change that
    // leaves the energy where it was (a wave's amplitude, say).
    void OpenOn(const document::HarmonicSpan& span);

    const drawing::SpectrumPlot& Plot() const { return plot_; }
    drawing::SpectrumMapping Mapping() const { return drawing::MapSpectrum(plot_, PlotRect()); }
    // What the tooltip says at x, or nothing outside the bars.
    QString ToolTipAt(double x) const;
    // What is known of a harmonic (1..320) on one line, or nothing when no tables are shown.
    QString Readout(int harmonic) const;
    // The harmonic marked from the keyboard, 0 for none.
    int MarkedHarmonic() const { return marked_; }
    QString Description() const override;
    // The marked harmonic, its note, amplitude and switch, while the view has the focus.
    QString Marked() const override;
    // The plot as a picture of FigureSize shows it: the same harmonics and switches, the text larger.
    drawing::SpectrumPlot PicturePlot() const;

signals:
    // A click or a key on a harmonic's bar: the document's switch rules answer.
    void muteRequested(int harmonic);
    void soloRequested(int harmonic);
    void spanChanged(const document::HarmonicSpan& span);

protected:
    void PaintPlot(QPainter& painter, const QRectF& rect) const override;
    void ApplyStyle(const drawing::PlotStyle& style) override { plot_.style = style; }
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The harmonic of the largest power among entries 1..320, 0 without tables.
    int LoudestHarmonic() const;
    // The entry of the tables in use that holds harmonic, or -1.
    int EntryOf(int harmonic) const;
    void Mark(int harmonic);
    // The key switches the marked harmonic: Space and M mute, S solos.
    bool IsSwitchKey(const QKeyEvent* event) const;

    drawing::SpectrumPlot plot_;
    document::HarmonicSpan span_;
    document::HarmonicSpan opened_;  // the span the last signal opened on
    int marked_ = 0;
    // A press on the bars: a click when released where it was, else a drag across harmonics.
    bool pressed_ = false;
    bool dragging_ = false;
    QPointF pressAt_;
    double dragTo_ = 0.0;
};

}  // namespace lab
