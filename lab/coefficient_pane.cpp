/*
 * Stacks a wrapping caption above the table and keeps its text in step with the table's
 * captionChanged signal.
 */
#include "lab/coefficient_pane.h"

#include <QLabel>
#include <QVBoxLayout>

#include "lab/coefficient_table.h"

namespace lab {

CoefficientPane::CoefficientPane(CoefficientModel* model, QWidget* parent)
    : QWidget(parent), caption_(new QLabel(this)), table_(new CoefficientTable(model, this))
{
    caption_->setWordWrap(true);
    caption_->setBuddy(table_);
    // The table's constructor has already emitted its first captionChanged, before anything could
    // connect, so the text is fetched once here.
    caption_->setText(table_->Caption());
    connect(table_, &CoefficientTable::captionChanged, caption_, &QLabel::setText);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(caption_);
    layout->addWidget(table_, 1);
}

int CoefficientPane::FullWidth() const
{
    return table_->FullWidth();
}

}  // namespace lab
