#pragma once

#include "analysis/sample_block.h"
#include "analysis/spectrum_tables.h"

namespace analysis {

// Rebuilds approx from the mean term (entry 0) and entries 1..n, each term
// rounded to an integer by itself, the sum saturated to 16 bits. Throws
// std::invalid_argument when one of those entries has a harmonic that is not a
// whole number 0..320: only those have angles (the analysis makes no other).
void Resynthesize(const SpectrumTables& tables, int n, SampleBlock& approx);

}  // namespace analysis
