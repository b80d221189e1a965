/*
 * Spreads the committed values out into a dense table, one cell per harmonic and position, built
 * once and then shared read-only.
 */
#include "analysis/angle_table.h"

#include "analysis/angle_values.h"
#include "analysis/prepare.h"

namespace analysis {

AngleTable::AngleTable() : cells_(static_cast<std::size_t>(HarmonicCount) * SampleCount)
{
    for (int h = 0; h < HarmonicCount; ++h) {
        for (int j = 1; j <= SampleCount; ++j) {
            const AngleValue v = AngleValueOf(h * j);
            // For h = 2, j = 3 the value of product 6 goes to cell 2 * 640 + 2 = 1282.
            cells_[static_cast<std::size_t>(h) * SampleCount + static_cast<std::size_t>(j - 1)] = {
                ExtendedCell(Extended::FromBits(v.cos)), ExtendedCell(Extended::FromBits(v.sin))};
        }
    }
}

const AngleTable& SharedAngleTable()
{
    static const AngleTable table;
    return table;
}

void Prepare()
{
    SharedAngleTable();
}

}  // namespace analysis
