#pragma once

#include "analysis/shaping.h"
#include "analysis/spectrum_tables.h"

namespace document {

// How the coefficient table shows one entry of the tables in use.
struct TableMarks {
    bool shaded = false;  // the rebuild's entries reach it: entry 0..N
    bool greyed = false;  // the switches leave its harmonic out of the rebuild
    friend bool operator==(const TableMarks&, const TableMarks&) = default;
};

// entry 0..320 of tables (in the order shown); any other entry has no marks.
TableMarks TableMarksOf(const analysis::SpectrumTables& tables, int n, const analysis::Switches& switches, int entry);

}  // namespace document
