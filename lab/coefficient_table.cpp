/*
 * Shows the model's rows through a sorting proxy, so a row number in the view is not a row number
 * in the model: SelectedText and SelectedHarmonics translate each row before asking the model
 * about it. Space and S come in two steps: event claims them from the window's shortcuts while
 * rows are selected, then keyPressEvent turns them into muteRequested or soloRequested and leaves
 * the switching to the receiver. Model resets and data changes run through UpdateCaption, which
 * passes a caption on only when it differs from the last.
 */
#include "lab/coefficient_table.h"

#include <algorithm>

#include <QAccessible>
#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSortFilterProxyModel>

#include "lab/coefficient_delegate.h"
#include "lab/coefficient_model.h"
#include "lab/screen_number.h"

namespace lab {

namespace {

constexpr int RowPadding = 4;
// Beyond the text: the cell's margins, and the header's room for its sort arrow.
constexpr int CellPadding = 12;
constexpr int SortIndicatorRoom = 18;

}  // namespace

CoefficientTable::CoefficientTable(CoefficientModel* model, QWidget* parent) : QTableView(parent), model_(model)
{
    auto* sorted = new QSortFilterProxyModel(this);
    sorted->setSourceModel(model);
    // Rows are compared by what the model returns for ValueRole, not by the text in the cells,
    // which as strings would put 10 before 9.
    sorted->setSortRole(CoefficientModel::ValueRole);
    setModel(sorted);
    auto* delegate = new CoefficientDelegate(this);
    setItemDelegate(delegate);
    connect(delegate, &CoefficientDelegate::refused, this, &CoefficientTable::editRefused);
    setAccessibleName(tr("Coefficients"));
    setWhatsThis(
        tr("<p><b>Coefficients</b>: the 321 entries of the tables in the order in use, one row each. "
           "Entry 0 is the mean term; the shaded entries 1 to N make the rebuild. Point at a column's "
           "header for what it means; click a header to sort.</p>"
           "<p>The arrow keys walk the cells, Tab leaves the table. Ctrl+C copies the selected rows "
           "in full precision under a header row, with the note and the switch, ready to paste into a "
           "spreadsheet (the decimal separator is the system's; Export Table writes a point).</p>"));
    setSortingEnabled(true);
    sortByColumn(CoefficientModel::EntryColumn, Qt::AscendingOrder);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Tab moves on through the window, as everywhere else; the arrows walk the 321 × 7 cells.
    setTabKeyNavigation(false);
    // Not any key: digits are the window's harmonic keys, S and Space the table's switches.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    setAlternatingRowColors(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // One fixed height for every row, taken from the font, so the view never has to measure the
    // rows' contents.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + RowPadding);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(true);
    FitColumns();
    connect(model, &QAbstractItemModel::modelReset, this, &CoefficientTable::UpdateCaption);
    // Edits and a new N can arrive as many dataChanged signals; those that leave the sentence as
    // it was stop in UpdateCaption.
    connect(model, &QAbstractItemModel::dataChanged, this, &CoefficientTable::UpdateCaption);
    UpdateCaption();
}

void CoefficientTable::FitColumns()
{
    // Sized by the widest number a column can hold rather than by the rows of
    // the file at hand: the same for every file, known before any is open, and
    // no measuring of 321 rows.
    const QFontMetrics cells = fontMetrics();
    const QFontMetrics header = horizontalHeader()->fontMetrics();
    for (int column = 0; column < CoefficientModel::ColumnCount; ++column) {
        const QString title = model_->headerData(column, Qt::Horizontal).toString();
        // The wider of the two needs wins. With numbers 60 pixels wide and a title of 50, the
        // cells need 60 + 12 = 72 and the header 50 + 12 + 18 = 80, so the column gets 80.
        const int width = std::max(cells.horizontalAdvance(CoefficientModel::WidestText(column)) + CellPadding,
                                   header.horizontalAdvance(title) + CellPadding + SortIndicatorRoom);
        setColumnWidth(column, width);
    }
}

int CoefficientTable::FullWidth() const
{
    // The scroll bar's size hint is used instead of its present width, so its room is counted even
    // while it is hidden or not yet laid out.
    int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    for (int column = 0; column < CoefficientModel::ColumnCount; ++column)
        width += columnWidth(column);
    return width;
}

QString CoefficientTable::Caption() const
{
    // model_ is a QPointer and turns null when the model is destroyed, so a late call gets the
    // same sentence as an empty table.
    if (model_ == nullptr || model_->rowCount() == 0)
        return tr("Coefficients: no sound open.");
    const int n = model_->N();
    return tr("Coefficients of the 321 entries in the order in use: entry 0 is the mean term, entries 1 to %1 "
              "(shaded) make the rebuild.")
        .arg(ScreenNumber(static_cast<long long>(n)));
}

// The accessible description doubles as the memory of the last caption sent. It is replaced before
// the accessibility event goes out, so a screen reader that asks in response reads the new text.
void CoefficientTable::UpdateCaption()
{
    const QString caption = Caption();
    if (caption == accessibleDescription())
        return;
    setAccessibleDescription(caption);
    QAccessibleEvent event(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
    emit captionChanged(caption);
}

QString CoefficientTable::SelectedText() const
{
    if (model_ == nullptr)
        return {};
    QList<int> shown;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        shown.push_back(index.row());
    if (shown.isEmpty())
        return {};
    // selectedRows promises no order. Sorting the view's row numbers gives the order on screen:
    // rows picked as 5, then 2, are copied as 2, 5.
    std::sort(shown.begin(), shown.end());
    // The cast relies on the constructor having installed a QSortFilterProxyModel; giving this
    // view another kind of model would break it here and in SelectedHarmonics.
    const auto* sorted = static_cast<const QSortFilterProxyModel*>(model());
    QString text = CoefficientModel::HeaderText() + u'\n';
    for (const int row : shown)
        text += model_->RowText(sorted->mapToSource(sorted->index(row, 0)).row()) + u'\n';
    return text;
}

// Gathers the rows as SelectedText does, then drops those for which HarmonicOf gives a negative
// number. The list can therefore be empty although rows are selected.
QList<int> CoefficientTable::SelectedHarmonics() const
{
    QList<int> shown;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        shown.push_back(index.row());
    std::sort(shown.begin(), shown.end());
    const auto* sorted = static_cast<const QSortFilterProxyModel*>(model());
    QList<int> harmonics;
    for (const int row : shown)
        if (const int harmonic = model_->HarmonicOf(sorted->mapToSource(sorted->index(row, 0)).row()); harmonic >= 0)
            harmonics.push_back(harmonic);
    return harmonics;
}

void CoefficientTable::CopySelection() const
{
    const QString text = SelectedText();
    // With nothing selected the clipboard keeps what it held.
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

bool CoefficientTable::event(QEvent* event)
{
    // Space switches source and rebuild window-wide while playing; with rows
    // selected here it mutes them instead.
    if (event->type() == QEvent::ShortcutOverride && state() != QAbstractItemView::EditingState &&
        selectionModel()->hasSelection()) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Space || key->key() == Qt::Key_S) && key->modifiers() == Qt::NoModifier) {
            // Accepting a ShortcutOverride tells Qt to deliver the key as an ordinary key press to
            // this widget instead of firing the shortcut, which is how Space and S reach
            // keyPressEvent.
            event->accept();
            return true;
        }
    }
    return QTableView::event(event);
}

QList<ShortcutRow> CoefficientTable::KeyRows()
{
    return {{tr("Coefficients: mute or unmute the selected rows' harmonics"), KeyNames({Qt::Key_Space})},
            {tr("Coefficients: solo the selected rows' harmonics"), KeyNames({Qt::Key_S})},
            {tr("Coefficients: copy the selected rows"), KeyNames({QKeySequence::Copy})}};
}

void CoefficientTable::keyPressEvent(QKeyEvent* event)
{
    const bool switchKey =
        (event->key() == Qt::Key_Space || event->key() == Qt::Key_S) && event->modifiers() == Qt::NoModifier;
    // The selection is read only for the two switch keys. If it yields no harmonics, the key goes
    // on to QTableView like any other.
    if (const QList<int> harmonics = switchKey ? SelectedHarmonics() : QList<int>(); !harmonics.isEmpty()) {
        if (event->key() == Qt::Key_Space)
            emit muteRequested(harmonics);
        else
            emit soloRequested(harmonics);
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        CopySelection();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void CoefficientTable::changeEvent(QEvent* event)
{
    // The base class goes first, so that its own handling of the change is done before the columns
    // are measured.
    QTableView::changeEvent(event);
    // FitColumns reads the titles through model_ without a check of its own, so the check is made
    // here. A locale change matters because number texts can change width with it.
    if (model_ != nullptr && (event->type() == QEvent::FontChange || event->type() == QEvent::LocaleChange))
        FitColumns();
    if (event->type() == QEvent::LanguageChange)
        UpdateCaption();
}

}  // namespace lab
