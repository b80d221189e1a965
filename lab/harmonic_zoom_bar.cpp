/*
 * Shows a span of harmonics in a label and two checkable buttons. A click only asks, through
 * spanRequested; the label and the other button's check mark change when the owner answers with
 * ShowSpan, so the owner must call it for every change of span, its own included.
 */
#include "lab/harmonic_zoom_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include "lab/screen_number.h"

namespace lab {

HarmonicZoomBar::HarmonicZoomBar(QWidget* parent)
    : QWidget(parent),
      row_(new QHBoxLayout(this)),
      shown_(new QLabel(this)),
      firstSixteen_(new QToolButton(this)),
      all_(new QToolButton(this))
{
    firstSixteen_->setText(tr("1–16"));
    firstSixteen_->setAccessibleName(tr("Show harmonics 1 to 16"));
    firstSixteen_->setToolTip(tr("Show harmonics 1 to 16, wide enough to read from the back of a room"));
    all_->setText(tr("All"));
    all_->setAccessibleName(tr("Show all 320 harmonics"));
    all_->setToolTip(tr("Show all 320 harmonics"));
    const QString help =
        tr("<p><b>Harmonics shown</b>: <i>1–16</i> shows the fundamental and its first overtones wide enough "
           "to read from the back of a room, <i>All</i> every harmonic up to 320. The wheel over the view "
           "zooms around the pointer and a drag picks the harmonics to show; the label says which are "
           "shown.</p>");
    for (QToolButton* button : {firstSixteen_, all_}) {
        button->setCheckable(true);
        button->setWhatsThis(help);
    }
    // A checked button pressed again stays checked: it shows what is shown.
    connect(firstSixteen_, &QToolButton::clicked, this, [this] {
        // Qt has already flipped the check mark when clicked arrives. A request for the span on
        // show may bring no ShowSpan to set it right, so it is done here.
        firstSixteen_->setChecked(true);
        emit spanRequested(document::FirstSixteen);
    });
    connect(all_, &QToolButton::clicked, this, [this] {
        all_->setChecked(true);
        emit spanRequested(document::AllHarmonics);
    });
    row_->setContentsMargins(0, 0, 0, 0);
    row_->addWidget(shown_);
    row_->addWidget(firstSixteen_);
    row_->addWidget(all_);
    // The stretch keeps the row to one side; a control added through Row() later lands beyond it,
    // at the far end.
    row_->addStretch(1);
    ShowSpan(document::AllHarmonics);
}

void HarmonicZoomBar::ShowSpan(const document::HarmonicSpan& span)
{
    shown_->setText(tr("Harmonics %1–%2")
                        .arg(ScreenNumber(static_cast<long long>(span.first)))
                        .arg(ScreenNumber(static_cast<long long>(span.last))));
    // setChecked() does not emit clicked, so being told a span never sends a request back. The
    // buttons are independent, not an exclusive pair: a span such as 5–40 leaves both unchecked.
    firstSixteen_->setChecked(span == document::FirstSixteen);
    all_->setChecked(span == document::AllHarmonics);
}

}  // namespace lab
