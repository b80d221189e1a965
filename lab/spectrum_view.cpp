#include "lab/spectrum_view.h"

#include <QHelpEvent>
#include <QLocale>
#include <QToolTip>

#include "cli/term.h"

namespace lab {

SpectrumView::SpectrumView(QWidget* parent) : PlotView(parent)
{
    setAccessibleName(tr("Spectrum"));
    setMouseTracking(true);
}

void SpectrumView::SetTables(const analysis::SpectrumTables& tables, int n, int rate)
{
    plot_.tables = &tables;
    plot_.n = n;
    plot_.rate = rate;
    Redraw();
}

void SpectrumView::Clear()
{
    plot_.tables = nullptr;
    Redraw();
}

void SpectrumView::SetScale(drawing::AmplitudeScale scale)
{
    plot_.scale = scale;
    Redraw();
}

QString SpectrumView::ToolTipAt(double x) const
{
    if (plot_.tables == nullptr)
        return {};
    const int harmonic = Mapping().HarmonicAt(x);
    if (harmonic < 1)
        return {};
    // Ordering moves whole entries: look for the one that holds this harmonic.
    int entry = 0;
    while (entry <= analysis::HighestHarmonic && plot_.tables->Harmonic[static_cast<std::size_t>(entry)] != harmonic)
        ++entry;
    if (entry > analysis::HighestHarmonic)
        return {};
    const cli::Term row = cli::TermOf(*plot_.tables, entry, plot_.rate);
    const QLocale locale;
    constexpr int hzDecimals = 1;
    constexpr int amplitudeDecimals = 2;
    constexpr int phaseDecimals = 1;
    return tr("Harmonic %1, %2 Hz\nAmplitude %3\nPhase %4°")
        .arg(harmonic)
        .arg(locale.toString(row.frequencyHz, 'f', hzDecimals))
        .arg(locale.toString(row.amplitude, 'f', amplitudeDecimals))
        .arg(locale.toString(row.phaseDeg, 'f', phaseDecimals));
}

void SpectrumView::PaintPlot(QPainter& painter, const QRectF& rect) const
{
    drawing::PaintSpectrum(painter, rect, plot_);
}

bool SpectrumView::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = ToolTipAt(help->pos().x());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        return true;
    }
    return PlotView::event(event);
}

}  // namespace lab
