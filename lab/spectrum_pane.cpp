/*
 * Sets the zoom bar above the spectrum view and links their spans both ways; there is no loop,
 * since SetSpan emits nothing for an unchanged span.
 */
#include "lab/spectrum_pane.h"

#include <QVBoxLayout>

#include "lab/harmonic_zoom_bar.h"
#include "lab/spectrum_view.h"

namespace lab {

SpectrumPane::SpectrumPane(SpectrumView* view, QWidget* parent)
    : QWidget(parent), view_(view), bar_(new HarmonicZoomBar(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar_);
    layout->addWidget(view_, 1);
    // Called once directly, because spanChanged reports later changes and not the span at the
    // start.
    bar_->ShowSpan(view_->Span());
    connect(bar_, &HarmonicZoomBar::spanRequested, view_, &SpectrumView::SetSpan);
    connect(view_, &SpectrumView::spanChanged, bar_, &HarmonicZoomBar::ShowSpan);
}

}  // namespace lab
