#pragma once

// Plain transcriptions of each computation, term by term in the defined order,
// with nothing shared or cached: the library must match them bit for bit.

#include "analysis/analysis.h"
#include "analysis/stretch_summary.h"

namespace reference {

void Analyze(const analysis::SampleBlock& source, analysis::SpectrumTables& tables);
void Order(analysis::SpectrumTables& tables);
void Resynthesize(const analysis::SpectrumTables& tables, int n, analysis::SampleBlock& approx);

analysis::SampleBlock Wave(const analysis::WaveParameters& wave);
void Edit(int harmonic, double amplitude, double phaseDeg, analysis::SpectrumTables& tables);
// The rebuild from the mean term and entries 1..n of tables, leaving out
// muted harmonics; with any solo only the soloed ones, whatever n is.
void SwitchedResynthesize(const analysis::SpectrumTables& tables, int n, const analysis::Switches& switches,
                          analysis::SampleBlock& approx);

// One row of a track: the block's RMS, its loudest harmonic, and for each order
// the fewest entries that rebuild it within 10 % and 1 % of that RMS.
analysis::StretchSummary Summarize(const analysis::SampleBlock& source);

}  // namespace reference
