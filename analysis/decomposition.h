#pragma once

#include "analysis/sample_block.h"
#include "analysis/spectrum_tables.h"
#include "analysis/sweep.h"

namespace analysis {

// Analyses source, orders the entries by amplitude when asked, and rebuilds
// from the mean term and entries 1..n: the one sequence behind a single rebuild.
void AnalyzeOrderRebuild(const SampleBlock& source, Order order, int n, SpectrumTables& tables, SampleBlock& approx);

// One stretch taken apart in both orders, with the rebuild and its error for
// every N. Large (about 1 MB): keep it on the heap.
struct Decomposition {
    SampleBlock source;
    SpectrumTables byHarmonic;
    SpectrumTables byAmplitude;
    ErrorSweep sweep;

    const SpectrumTables& Tables(Order order) const { return order == Order::ByAmplitude ? byAmplitude : byHarmonic; }
};

// Analyse, order, sweep: fills out for source.
void Decompose(const SampleBlock& source, Decomposition& out);

}  // namespace analysis
