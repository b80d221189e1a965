#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "analysis/sweep.h"
#include "analysis/term.h"

// The columns of every table of results, each once: its name (the CSV header's
// and the JSON key) and how a row gives its cell. The CSV and JSON forms and
// the lab's coefficient table are all made from these.
namespace report {

// A cell as the type it is stored in, so that its text is that type's shortest
// form; an empty cell has no text in CSV and is null in JSON.
struct Cell {
    enum class Kind { Integer, Single, Double, Empty };
    Kind kind = Kind::Integer;
    long long integer = 0;
    float single = 0.0f;
    double real = 0.0;

    double Value() const;  // exact for every kind (a float or int widens without rounding), NaN when empty
};

constexpr Cell IntegerCell(long long value)
{
    return {Cell::Kind::Integer, value, 0.0f, 0.0};
}
constexpr Cell SingleCell(float value)
{
    return {Cell::Kind::Single, 0, value, 0.0};
}
constexpr Cell DoubleCell(double value)
{
    return {Cell::Kind::Double, 0, 0.0f, value};
}
constexpr Cell EmptyCell()
{
    return {Cell::Kind::Empty, 0, 0.0f, 0.0};
}
// A value that may be missing, or infinite or NaN: such a one is empty.
Cell FiniteCell(double value);
Cell CountCell(const std::optional<int>& count);

template <typename Row>
struct Column {
    const char* key;
    Cell (*cell)(const Row&);
};

// One position of a rebuild beside its source.
struct RebuildRow {
    int position = 0;
    std::int16_t source = 0;
    std::int16_t rebuilt = 0;
};

// One N of the error sweep, in both orders.
struct SweepRow {
    int n = 0;
    analysis::SweepPoint byHarmonic;
    analysis::SweepPoint byAmplitude;
};

enum class TermColumn { Entry, Harmonic, FrequencyHz, Cos, Sin, Power, Amplitude, PhaseDeg };

inline constexpr std::array<Column<analysis::Term>, 8> TermColumns{{
    {"entry", [](const analysis::Term& t) { return IntegerCell(t.entry); }},
    {"harmonic", [](const analysis::Term& t) { return SingleCell(t.harmonic); }},
    {"frequency_hz", [](const analysis::Term& t) { return DoubleCell(t.frequencyHz); }},
    {"cos", [](const analysis::Term& t) { return SingleCell(t.cos); }},
    {"sin", [](const analysis::Term& t) { return SingleCell(t.sin); }},
    {"power", [](const analysis::Term& t) { return SingleCell(t.power); }},
    {"amplitude", [](const analysis::Term& t) { return DoubleCell(t.amplitude); }},
    {"phase_deg", [](const analysis::Term& t) { return DoubleCell(t.phaseDeg); }},
}};

constexpr const Column<analysis::Term>& ColumnOf(TermColumn column)
{
    return TermColumns[static_cast<std::size_t>(column)];
}

inline constexpr std::array<Column<RebuildRow>, 3> RebuildColumns{{
    {"position", [](const RebuildRow& r) { return IntegerCell(r.position); }},
    {"source", [](const RebuildRow& r) { return IntegerCell(r.source); }},
    {"rebuilt", [](const RebuildRow& r) { return IntegerCell(r.rebuilt); }},
}};

inline constexpr std::array<Column<SweepRow>, 6> SweepColumns{{
    {"n", [](const SweepRow& r) { return IntegerCell(r.n); }},
    {"harmonic_order_rms", [](const SweepRow& r) { return DoubleCell(r.byHarmonic.rms); }},
    {"harmonic_order_max", [](const SweepRow& r) { return IntegerCell(r.byHarmonic.maxError); }},
    {"amplitude_order_rms", [](const SweepRow& r) { return DoubleCell(r.byAmplitude.rms); }},
    {"amplitude_order_max", [](const SweepRow& r) { return IntegerCell(r.byAmplitude.maxError); }},
    {"amplitude_order_harmonic", [](const SweepRow& r) { return SingleCell(r.byAmplitude.harmonic); }},
}};

// The cell in its shortest form ("inf" and "nan" as std::to_chars spells them).
void AppendCell(std::string& out, const Cell& cell);
std::string CellText(const Cell& cell);
// The same text with its decimal point written as decimalSeparator (a locale's),
// so that a spreadsheet in that locale reads the cell as a number; no grouping.
std::string CellText(const Cell& cell, std::string_view decimalSeparator);

// The keys joined by commas: a CSV header line without its line end.
template <typename Row, std::size_t Count>
std::string CsvHeader(const std::array<Column<Row>, Count>& columns)
{
    std::string out;
    for (const Column<Row>& column : columns) {
        if (!out.empty())
            out += ',';
        out += column.key;
    }
    return out;
}

}  // namespace report
