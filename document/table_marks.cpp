/*
 * Shades a table entry by its position and greys it by the harmonic stored there.
 */
#include "document/table_marks.h"

namespace document {

TableMarks TableMarksOf(const analysis::SpectrumTables& tables, int n, const analysis::Switches& switches, int entry)
{
    if (entry < 0 || entry > analysis::HighestHarmonic)
        return {};
    return {entry <= n, !analysis::EntryUsed(switches, tables.Harmonic[static_cast<std::size_t>(entry)])};
}

}  // namespace document
