#pragma once

#include <bitset>
#include <vector>

#include <QAbstractTableModel>

#include "analysis/shaping.h"
#include "analysis/spectrum_tables.h"
#include "analysis/term.h"

namespace lab {

// Entries 0..320 of the tables in use, one row each: entry, harmonic, Hz, cos,
// sin, amplitude, phase, the nearest note and the harmonic's switch. The rows
// in use for the rebuild (0..N) are shaded, the ones the switches leave out
// greyed; the switch column names a harmonic's switches and its edit.
// Amplitude and phase can be edited: the model does not change itself but asks
// (editRequested), and is handed the tables as edited.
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
        NoteColumn,
        SwitchColumn,
        ColumnCount
    };
    // The cell's number as a double, for sorting and for tests.
    static constexpr int ValueRole = Qt::UserRole;

    explicit CoefficientModel(QObject* parent = nullptr);

    void SetTables(const analysis::SpectrumTables& tables, int rate, int n, const analysis::Shaping& shaping = {});
    void SetN(int n);
    void Clear();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // An amplitude or a phase typed in: asks for the edit, the other of the two kept.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const analysis::Term& Row(int row) const { return rows_[static_cast<std::size_t>(row)]; }
    // The harmonic of a row as a switch names it; -1 for one no switch can name.
    int HarmonicOf(int row) const;
    const analysis::Switches& Switches() const { return switches_; }
    bool Edited(int harmonic) const { return edited_[static_cast<std::size_t>(harmonic)]; }
    int N() const { return n_; }
    // A row as tab-separated text for a spreadsheet: the columns of the exported
    // table (power too), every number exactly as stored (shortest round trip, no
    // grouping) with the locale's decimal separator, then the note and the switch.
    QString RowText(int row) const;
    // The exported table's header row and "note", "switch", tab-separated.
    static QString HeaderText();
    // The widest text a column can show for 16-bit samples and rates up to
    // 192 kHz, in the current locale: what the table sizes its columns by.
    static QString WidestText(int column);

signals:
    void editRequested(int harmonic, const analysis::Edit& edit);

private:
    static QString HeaderToolTip(int section);
    double Value(const analysis::Term& row, int column) const;
    QString Text(const analysis::Term& row, int column) const;

    std::vector<analysis::Term> rows_;
    analysis::SpectrumTables tables_;  // what the rows show, for document::TableMarksOf
    int n_ = 0;
    analysis::Switches switches_;
    std::bitset<analysis::HarmonicCount> edited_;  // by harmonic
};

}  // namespace lab
