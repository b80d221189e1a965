#include "analysis/ordering.h"

#include <cstring>

namespace analysis {

void SwapCells(float& a, float& b) noexcept
{
    // Through the bytes, so that not even a NaN payload could change.
    unsigned char bytes[sizeof(float)];
    std::memcpy(bytes, &a, sizeof bytes);
    std::memcpy(&a, &b, sizeof bytes);
    std::memcpy(&b, bytes, sizeof bytes);
}

namespace {

void SwapEntries(SpectrumTables& t, std::size_t k, std::size_t l) noexcept
{
    SwapCells(t.CosCoef[k], t.CosCoef[l]);
    SwapCells(t.SinCoef[k], t.SinCoef[l]);
    SwapCells(t.Power[k], t.Power[l]);
    SwapCells(t.Harmonic[k], t.Harmonic[l]);
}

}  // namespace

// Insertion sort by neighbour exchanges: an entry moves forward only past a
// strictly smaller key, so equal keys keep their harmonic order.
void OrderByAmplitude(SpectrumTables& tables)
{
    for (std::size_t k = 2; k <= HighestHarmonic; ++k)
        for (std::size_t e = k; e > 1 && tables.Power[e - 1] < tables.Power[e]; --e)
            SwapEntries(tables, e - 1, e);
}

}  // namespace analysis
