#include "analysis/angle_table.h"

#include <cmath>
#include <cstdint>

#include "analysis/prepare.h"

namespace analysis {

AngleTable::AngleTable() : cells_(static_cast<std::size_t>(HarmonicCount) * SampleCount)
{
    constexpr int LargestProduct = HighestHarmonic * SampleCount;
    constexpr std::int32_t NotYet = -1;
    std::vector<std::int32_t> firstCell(LargestProduct + 1, NotYet);

    for (int h = 0; h < HarmonicCount; ++h) {
        for (int j = 1; j <= SampleCount; ++j) {
            const int n = h * j;
            const auto cell = static_cast<std::size_t>(h) * SampleCount + static_cast<std::size_t>(j - 1);
            if (firstCell[n] != NotYet) {
                cells_[cell] = cells_[static_cast<std::size_t>(firstCell[n])];
                continue;
            }
            const long double angle = AngleOf(n);
            cells_[cell] = {SplitExtended::Of(cosl(angle)), SplitExtended::Of(sinl(angle))};
            firstCell[n] = static_cast<std::int32_t>(cell);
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
