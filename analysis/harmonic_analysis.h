#pragma once

#include "analysis/sample_block.h"
#include "analysis/spectrum_tables.h"

namespace analysis {

// Overwrites entries 0..320 of the tables with the spectrum of source, in
// harmonic order. Entry 0 holds twice the mean.
void AnalyzeHarmonics(const SampleBlock& source, SpectrumTables& tables);

}  // namespace analysis
