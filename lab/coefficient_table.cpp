#include "lab/coefficient_table.h"

#include <algorithm>

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSortFilterProxyModel>

#include "lab/coefficient_model.h"

namespace lab {

CoefficientTable::CoefficientTable(CoefficientModel* model, QWidget* parent) : QTableView(parent), model_(model)
{
    auto* sorted = new QSortFilterProxyModel(this);
    sorted->setSourceModel(model);
    sorted->setSortRole(CoefficientModel::ValueRole);
    setModel(sorted);
    setAccessibleName(tr("Coefficients"));
    setSortingEnabled(true);
    sortByColumn(CoefficientModel::EntryColumn, Qt::AscendingOrder);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setAlternatingRowColors(false);
    verticalHeader()->hide();
    constexpr int rowPadding = 4;
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + rowPadding);
    // Fitted once per file, not on every change: measuring 321 rows of text
    // each time N moves would cost more than all the plots together.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setResizeContentsPrecision(0);  // the rows in sight are a fair sample
    horizontalHeader()->setStretchLastSection(true);
    connect(model, &QAbstractItemModel::modelReset, this, &QTableView::resizeColumnsToContents);
}

QString CoefficientTable::SelectedText() const
{
    QList<int> shown;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        shown.push_back(index.row());
    std::sort(shown.begin(), shown.end());
    const auto* sorted = static_cast<const QSortFilterProxyModel*>(model());
    QString text;
    for (const int row : shown)
        text += model_->RowText(sorted->mapToSource(sorted->index(row, 0)).row()) + u'\n';
    return text;
}

void CoefficientTable::CopySelection() const
{
    const QString text = SelectedText();
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

void CoefficientTable::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        CopySelection();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

}  // namespace lab
