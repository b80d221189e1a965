#pragma once

#include "analysis/spectrum_tables.h"

namespace analysis {

// Exchanges two cells bit for bit.
void SwapCells(float& a, float& b) noexcept;

// Sorts entries 1..320 by non-increasing Power, stable, in place; entry 0 and
// entries above 320 are never touched.
void OrderByAmplitude(SpectrumTables& tables);

}  // namespace analysis
