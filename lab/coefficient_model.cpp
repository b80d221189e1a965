/*
 * Presents the analysed terms as table rows and passes typed amplitudes and phases on as requests.
 * SetTables copies the tables, builds one term per entry and notes the switches and edits; the
 * cell texts, numbers, colours and clipboard text are then derived from that state. setData leaves
 * the rows alone and emits editRequested, so a new number shows only after SetTables is called
 * again. Rows follow the order of the tables, while switches and edits are indexed by harmonic, so
 * a row has to go through HarmonicOf before either is looked up.
 */
#include "lab/coefficient_model.h"

#include <cmath>

#include <QBrush>
#include <QColor>
#include <QLocale>
#include <QStringList>

#include "analysis/note_name.h"
#include "document/edit_rule.h"
#include "document/table_marks.h"
#include "drawing/style.h"
#include "lab/screen_number.h"
#include "report/columns.h"

namespace lab {

namespace {

constexpr int InUseLightness = 180;  // percent: the highlight colour, pale enough to read text on
// Text and WidestText share these counts, so a column's measured width follows when its decimals
// change.
constexpr int HzDecimals = 1;
constexpr int CoefficientDecimals = 3;  // cos, sin and amplitude alike
constexpr int PhaseDecimals = 2;
// The widest numbers a column holds: a coefficient of 16-bit samples stays
// within twice the full scale, a frequency within half of a 192 kHz rate.
constexpr double WidestCoefficient = -65536.0;
constexpr double WidestHz = 96000.0;
constexpr double WidestPhase = -180.0;

}  // namespace

CoefficientModel::CoefficientModel(QObject* parent) : QAbstractTableModel(parent) {}

void CoefficientModel::SetTables(const analysis::SpectrumTables& tables, int rate, int n,
                                 const analysis::Shaping& shaping)
{
    switches_ = shaping.switches;
    // Only the fact of an edit is kept, for the mark in the switch column; the numbers shown come
    // from tables.
    for (std::size_t h = 0; h < edited_.size(); ++h)
        edited_[h] = shaping.edits[h].has_value();
    // A reset the first time (and after Clear), so that the table fits its columns to a file's numbers.
    const bool wasEmpty = rows_.empty();
    // The reset has to begin before rows_ grows, because rowCount() reads its size and views must
    // not see the new count early.
    if (wasEmpty)
        beginResetModel();
    rows_.resize(analysis::HarmonicCount);
    tables_ = tables;
    for (int entry = 0; entry < analysis::HarmonicCount; ++entry)
        rows_[static_cast<std::size_t>(entry)] = analysis::TermOf(tables, entry, rate);
    n_ = n;
    if (wasEmpty)
        endResetModel();
    else
        // Same shape: views keep their selection, sorting and scroll position.
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

void CoefficientModel::SetN(int n)
{
    if (n == n_)
        return;
    n_ = n;
    // Without rows the lower corner would be row -1, an invalid index, so nothing is signalled; n_
    // is stored all the same.
    if (!rows_.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1), {Qt::BackgroundRole});
}

// Empties rows_ only: N(), Switches() and Edited() go on answering with the last values. The empty
// rows_ is also what makes the next SetTables reset the model.
void CoefficientModel::Clear()
{
    beginResetModel();
    rows_.clear();
    endResetModel();
}

int CoefficientModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int CoefficientModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CoefficientModel::data(const QModelIndex& index, int role) const
{
    // Row() does no bounds check of its own, so an index past the end, such as one kept from
    // before Clear(), has to stop here.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const analysis::Term& row = Row(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return Text(row, index.column());
    case ValueRole:
        return Value(row, index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    // The editor gets the stored number, not the text rounded for display, so opening a cell loses
    // no digits.
    case Qt::EditRole:
        if (index.column() == AmplitudeColumn || index.column() == PhaseColumn)
            return Value(row, index.column());
        return {};
    case Qt::ForegroundRole:
        if (document::TableMarksOf(tables_, n_, switches_, row.entry).greyed)
            return QBrush(QColor(Qt::gray));
        return {};
    case Qt::BackgroundRole:
        if (document::TableMarksOf(tables_, n_, switches_, row.entry).shaded)
            return QBrush(QColor(drawing::HighlightColor).lighter(InUseLightness));
        return {};
    case Qt::ToolTipRole:
        // Entries above n_ give an invalid QVariant, which means no tool tip.
        return row.entry == 0  ? tr("Entry 0: the mean term (twice the mean)") :
               row.entry <= n_ ? tr("In the rebuild (entries 1..%1)").arg(n_) :
                                 QVariant();
    default:
        return {};
    }
}

Qt::ItemFlags CoefficientModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // An editor opens only where setData could name the harmonic to change. Harmonic 0 passes the
    // test too, so a row holding it is editable.
    if (index.isValid() && HarmonicOf(index.row()) >= 0 &&
        (index.column() == AmplitudeColumn || index.column() == PhaseColumn))
        flags |= Qt::ItemIsEditable;
    return flags;
}

// True means the value was acceptable, not that the row has changed: no dataChanged is emitted
// here.
bool CoefficientModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= rowCount())
        return false;
    const int harmonic = HarmonicOf(index.row());
    bool isNumber = false;
    const double number = value.toDouble(&isNumber);
    if (harmonic < 0 || !isNumber)
        return false;
    const analysis::Term& row = Row(index.row());
    // Starts from both stored numbers so that the one not typed is carried along. With amplitude
    // 100 and phase 30, typing 45 as the phase asks for amplitude 100 and phase 45.
    analysis::Edit edit{row.amplitude, row.phaseDeg};
    if (index.column() == AmplitudeColumn)
        edit.amplitude = number;
    else if (index.column() == PhaseColumn)
        edit.phaseDeg = number;
    else
        return false;
    // The pair is tested as a whole, so the kept number has to be usable as well as the typed one.
    if (!document::EditUsable(edit))
        return false;
    // The value it holds: no edit, so cos and sin stay as analysed.
    if (edit == analysis::Edit{row.amplitude, row.phaseDeg})
        return true;
    // The row is not read after this point, since a directly connected receiver may call SetTables
    // and overwrite it; edit is a local copy and stays as it is.
    emit editRequested(harmonic, edit);
    return true;
}

int CoefficientModel::HarmonicOf(int row) const
{
    const float harmonic = Row(row).harmonic;
    // The range test is negated so that NaN, for which both comparisons are false, is turned away
    // like a number out of range. 3.0 gives 3, while 2.5 and -1.0 give -1. Callers use the result
    // as an index, so they must rule out -1 first.
    if (!(harmonic >= 0.0f && harmonic <= static_cast<float>(analysis::HighestHarmonic)) ||
        harmonic != std::trunc(harmonic))
        return -1;
    return static_cast<int>(harmonic);
}

QVariant CoefficientModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && (role == Qt::ToolTipRole || role == Qt::WhatsThisRole))
        return HeaderToolTip(section);
    // The base class answers the remaining requests. For the vertical header its display text is
    // the section number counted from 1, so entry 0 would be labelled 1.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case EntryColumn:
        return tr("Entry");
    case HarmonicColumn:
        return tr("Harmonic");
    case FrequencyColumn:
        return tr("Hz");
    case CosColumn:
        return tr("cos");
    case SinColumn:
        return tr("sin");
    case AmplitudeColumn:
        return tr("Amplitude");
    case PhaseColumn:
        return tr("Phase (°)");
    case NoteColumn:
        return tr("Note");
    case SwitchColumn:
        return tr("Switch");
    default:
        return {};
    }
}

QString CoefficientModel::HeaderToolTip(int section)
{
    switch (section) {
    case EntryColumn:
        return tr(
            "Entry: the row of the tables in the order in use. Entry 0 is the mean term; entries 1 to N "
            "(shaded) are the sinusoids of the rebuild. By harmonic, entry k holds harmonic k; by "
            "amplitude, the loudest harmonic comes first.");
    case HarmonicColumn:
        return tr(
            "Harmonic: how many periods the sinusoid makes in the 640 samples (0 for the mean term). "
            "It stays with its sinusoid whatever the order.");
    case FrequencyColumn:
        return tr("Frequency in Hz: harmonic × rate / 640.");
    case CosColumn:
        return tr(
            "The cosine coefficient. For entry 0 it is twice the mean of the 640 samples, as the series "
            "defines it: the series starts with cos/2.");
    case SinColumn:
        return tr("The sine coefficient (0 for entry 0).");
    case AmplitudeColumn:
        return tr("Amplitude: √(cos² + sin²), in sample units.");
    case PhaseColumn:
        return tr("Phase in degrees: atan2(sin, cos); the term is amplitude × cos(angle − phase).");
    case NoteColumn:
        return tr("The nearest note to the frequency and how far from it in cents (A4 = 440 Hz).");
    case SwitchColumn:
        return tr(
            "Muted or soloed: keys 1..9 and 0 mute harmonics 1..10, with Shift solo them; in the table Space "
            "mutes and S solos the selected rows. Greyed rows are left out of the rebuild. An amplitude or "
            "phase typed in marks its row edited until Reset Edits or another file.");
    default:
        return {};
    }
}

double CoefficientModel::Value(const analysis::Term& row, int column) const
{
    switch (column) {
    case EntryColumn:
        return row.entry;
    case HarmonicColumn:
        return row.harmonic;
    case FrequencyColumn:
        return row.frequencyHz;
    case CosColumn:
        return row.cos;
    case SinColumn:
        return row.sin;
    case AmplitudeColumn:
        return row.amplitude;
    case PhaseColumn:
        return row.phaseDeg;
    case NoteColumn:
        // Notes are ordered by pitch through the frequency. As text A4 would sort before C2, but
        // 440 Hz comes after about 65 Hz.
        return row.frequencyHz;
    case SwitchColumn: {
        // HarmonicOf expects a row, and an entry serves as one because SetTables stores the term
        // of each entry at the position of the same number.
        const int harmonic = HarmonicOf(row.entry);
        // The weights pack three marks into one number, so sorting groups equal combinations:
        // muted and edited is 4 + 0 + 1 = 5, soloed and edited is 3, no mark is 0. A row without a
        // harmonic to name also counts as 0.
        return harmonic < 0 ? 0.0 :
                              4.0 * switches_.muted[static_cast<std::size_t>(harmonic)] +
                                  2.0 * switches_.soloed[static_cast<std::size_t>(harmonic)] +
                                  edited_[static_cast<std::size_t>(harmonic)];
    }
    default:
        return 0.0;
    }
}

QString CoefficientModel::Text(const analysis::Term& row, int column) const
{
    switch (column) {
    case EntryColumn:
        return ScreenNumber(static_cast<long long>(row.entry));
    case HarmonicColumn:
        return ScreenNumber(static_cast<double>(row.harmonic), 0);
    case FrequencyColumn:
        return ScreenNumber(row.frequencyHz, HzDecimals);
    case CosColumn:
        return ScreenNumber(static_cast<double>(row.cos), CoefficientDecimals);
    case SinColumn:
        return ScreenNumber(static_cast<double>(row.sin), CoefficientDecimals);
    case AmplitudeColumn:
        return ScreenNumber(row.amplitude, CoefficientDecimals);
    case PhaseColumn:
        return ScreenNumber(row.phaseDeg, PhaseDecimals);
    case NoteColumn:
        return QString::fromStdString(analysis::NoteName(row.frequencyHz));
    case SwitchColumn: {
        const int harmonic = HarmonicOf(row.entry);
        if (harmonic < 0)
            return {};
        QStringList marks;
        if (switches_.muted[static_cast<std::size_t>(harmonic)])
            marks << tr("muted");
        if (switches_.soloed[static_cast<std::size_t>(harmonic)])
            marks << tr("soloed");
        if (edited_[static_cast<std::size_t>(harmonic)])
            marks << tr("edited");
        // With no marks the list is empty and joins to an empty string, leaving the cell blank.
        return marks.join(tr(", "));
    }
    default:
        return {};
    }
}

QString CoefficientModel::WidestText(int column)
{
    switch (column) {
    case EntryColumn:
    case HarmonicColumn:
        return ScreenNumber(static_cast<long long>(analysis::HighestHarmonic));
    case FrequencyColumn:
        return ScreenNumber(WidestHz, HzDecimals);
    case CosColumn:
    case SinColumn:
    case AmplitudeColumn:
        // The negative extreme makes room for the minus sign of cos and sin. Amplitude shares it
        // and merely gets one sign's width to spare.
        return ScreenNumber(WidestCoefficient, CoefficientDecimals);
    case PhaseColumn:
        return ScreenNumber(WidestPhase, PhaseDecimals);
    case NoteColumn:
        return QStringLiteral("C♯10 −50¢");
    case SwitchColumn:
        // All three marks at once, translated and joined as in Text, so the width follows the
        // language.
        return QStringList{tr("muted"), tr("soloed"), tr("edited")}.join(tr(", "));
    default:
        return {};
    }
}

// The row must lie within 0 to rowCount() - 1, as Row() does not check it.
QString CoefficientModel::RowText(int row) const
{
    // The cells and their order of the exported table (report::TablesCsv), tab-separated, each number
    // exactly as stored but with the locale's decimal separator: pasted into a spreadsheet, a number.
    const std::string point = QLocale().decimalPoint().toStdString();
    QStringList cells;
    // The cells come from the same column list as HeaderText, so a column added there appears in
    // both and the headings stay above their numbers.
    for (const auto& column : report::TermColumns)
        cells << QString::fromStdString(report::CellText(column.cell(Row(row)), point));
    // These two are appended as shown on screen, in the order in which HeaderText names them.
    cells << Text(Row(row), NoteColumn) << Text(Row(row), SwitchColumn);
    return cells.join(u'\t');
}

QString CoefficientModel::HeaderText()
{
    // Every comma becomes a tab, which keeps the columns aligned only as long as no heading
    // contains a comma itself. The two added names are not translated, unlike those in headerData.
    return QString::fromStdString(report::CsvHeader(report::TermColumns)).replace(u',', u'\t') +
           QStringLiteral("\tnote\tswitch");
}

}  // namespace lab
