#include "lab/coefficient_model.h"

#include <QBrush>
#include <QColor>
#include <QLocale>
#include <QStringList>

#include "cli/number_text.h"
#include "drawing/style.h"

namespace lab {

namespace {

template <typename T>
QString ShortestText(T value)
{
    std::string text;
    cli::AppendShortest(text, value);
    return QString::fromStdString(text);
}

constexpr int InUseLightness = 180;  // percent: the highlight colour, pale enough to read text on
constexpr int HzDecimals = 1;
constexpr int AmplitudeDecimals = 3;
constexpr int PhaseDecimals = 2;

}  // namespace

CoefficientModel::CoefficientModel(QObject* parent) : QAbstractTableModel(parent) {}

void CoefficientModel::SetTables(const analysis::SpectrumTables& tables, int rate, int n)
{
    // A reset the first time (and after Clear), so that the table fits its columns to a file's numbers.
    const bool wasEmpty = rows_.empty();
    if (wasEmpty)
        beginResetModel();
    rows_.resize(analysis::HarmonicCount);
    for (int entry = 0; entry < analysis::HarmonicCount; ++entry)
        rows_[static_cast<std::size_t>(entry)] = cli::TermOf(tables, entry, rate);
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
    if (!rows_.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1), {Qt::BackgroundRole});
}

void CoefficientModel::Clear()
{
    beginResetModel();
    rows_.clear();
    endResetModel();
}

int CoefficientModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int CoefficientModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CoefficientModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const cli::Term& row = Row(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return Text(row, index.column());
    case ValueRole:
        return Value(row, index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        if (row.entry <= n_)
            return QBrush(QColor(drawing::HighlightColor).lighter(InUseLightness));
        return {};
    case Qt::ToolTipRole:
        return row.entry == 0  ? tr("Entry 0: the mean term (twice the mean)") :
               row.entry <= n_ ? tr("In the rebuild (entries 1..%1)").arg(n_) :
                                 QVariant();
    default:
        return {};
    }
}

QVariant CoefficientModel::headerData(int section, Qt::Orientation orientation, int role) const
{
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
    default:
        return {};
    }
}

double CoefficientModel::Value(const cli::Term& row, int column) const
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
    default:
        return 0.0;
    }
}

QString CoefficientModel::Text(const cli::Term& row, int column) const
{
    const QLocale locale;
    switch (column) {
    case EntryColumn:
        return QString::number(row.entry);
    case HarmonicColumn:
        return ShortestText(row.harmonic);
    case FrequencyColumn:
        return locale.toString(row.frequencyHz, 'f', HzDecimals);
    case CosColumn:
        return ShortestText(row.cos);
    case SinColumn:
        return ShortestText(row.sin);
    case AmplitudeColumn:
        return locale.toString(row.amplitude, 'f', AmplitudeDecimals);
    case PhaseColumn:
        return locale.toString(row.phaseDeg, 'f', PhaseDecimals);
    default:
        return {};
    }
}

QString CoefficientModel::RowText(int row) const
{
    const cli::Term& r = Row(row);
    return QStringList{QString::number(r.entry), ShortestText(r.harmonic), ShortestText(r.frequencyHz),
                       ShortestText(r.cos),      ShortestText(r.sin),      ShortestText(r.amplitude),
                       ShortestText(r.phaseDeg)}
        .join(u'\t');
}

}  // namespace lab
