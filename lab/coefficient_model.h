#pragma once

#include <vector>

#include <QAbstractTableModel>

#include "analysis/spectrum_tables.h"
#include "cli/term.h"

namespace lab {

// Entries 0..320 of the tables in use, one row each: entry, harmonic, Hz, cos,
// sin, amplitude, phase. The rows in use for the rebuild (0..N) are shaded.
class CoefficientModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column {
        EntryColumn,
        HarmonicColumn,
        FrequencyColumn,
        CosColumn,
        SinColumn,
        AmplitudeColumn,
        PhaseColumn,
        ColumnCount
    };
    // The cell's number as a double, for sorting and for tests.
    static constexpr int ValueRole = Qt::UserRole;

    explicit CoefficientModel(QObject* parent = nullptr);

    void SetTables(const analysis::SpectrumTables& tables, int rate, int n);
    void SetN(int n);
    void Clear();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const cli::Term& Row(int row) const { return rows_[static_cast<std::size_t>(row)]; }
    int N() const { return n_; }
    // A row as tab-separated text with the columns of the exported table (power
    // too), every number exactly as stored (shortest round trip, "." and no grouping).
    QString RowText(int row) const;
    // The exported table's header row, tab-separated.
    static QString HeaderText();
    // The widest text a column can show for 16-bit samples and rates up to
    // 192 kHz, in the current locale: what the table sizes its columns by.
    static QString WidestText(int column);

private:
    static QString HeaderToolTip(int section);
    double Value(const cli::Term& row, int column) const;
    QString Text(const cli::Term& row, int column) const;

    std::vector<cli::Term> rows_;
    int n_ = 0;
};

}  // namespace lab
