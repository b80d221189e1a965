#pragma once

// Plain transcriptions of each computation, term by term in the defined order,
// with nothing shared or cached: the library must match them bit for bit.

#include "analysis/analysis.h"

namespace reference {

void Analyze(const analysis::SampleBlock& source, analysis::SpectrumTables& tables);
void Order(analysis::SpectrumTables& tables);
void Resynthesize(const analysis::SpectrumTables& tables, int n, analysis::SampleBlock& approx);

}  // namespace reference
