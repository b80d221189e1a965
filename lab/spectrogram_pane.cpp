/*
 * Sets the zoom bar above the spectrogram view and links their spans both ways, so the bar also
 * follows zooms made with the wheel or a drag in the view. The colour range box sits in the bar's
 * own row and drives the view one way.
 */
#include "lab/spectrogram_pane.h"

#include <cmath>

#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include "lab/harmonic_zoom_bar.h"
#include "lab/spectrogram_view.h"

namespace lab {

SpectrogramPane::SpectrogramPane(SpectrogramView* view, QWidget* parent)
    : QWidget(parent), view_(view), bar_(new HarmonicZoomBar(this)), range_(new QSpinBox(this))
{
    range_->setRange(FewestDecibels, MostDecibels);
    range_->setSingleStep(DecibelStep);
    // Set before the box is connected, so taking over the view's range does not send it back.
    range_->setValue(static_cast<int>(std::lround(view_->RangeDb())));
    range_->setSuffix(tr(" dB"));
    range_->setAccessibleName(tr("Colour range"));
    range_->setToolTip(tr("How many decibels below the loudest cell the colours reach; quieter cells are dark"));
    range_->setWhatsThis(
        tr("<p><b>Colour range</b>: the colours run from the loudest cell, rounded up to a whole 10 dB, down "
           "this many decibels; every cell quieter than that is the darkest colour. A small range shows the "
           "strong partials of a tone alone, a large one the faint ones too.</p>"));
    auto* label = new QLabel(tr("Colour range:"), this);
    label->setBuddy(range_);
    // Inserting at count() - 1 keeps the row's last item last; the box then lands between the
    // label and that item.
    bar_->Row()->insertWidget(bar_->Row()->count() - 1, label);
    bar_->Row()->insertWidget(bar_->Row()->count() - 1, range_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar_);
    layout->addWidget(view_, 1);
    bar_->ShowSpan(view_->Span());
    // The two connections do not loop: SetSpan emits nothing when the span is unchanged.
    connect(bar_, &HarmonicZoomBar::spanRequested, view_, &SpectrogramView::SetSpan);
    connect(view_, &SpectrogramView::spanChanged, bar_, &HarmonicZoomBar::ShowSpan);
    connect(range_, &QSpinBox::valueChanged, view_, [this](int db) { view_->SetRangeDb(db); });
}

}  // namespace lab
