#pragma once

#include "analysis/sample_block.h"
#include "analysis/shaping.h"
#include "analysis/spectrum_tables.h"
#include "analysis/sweep.h"

namespace analysis {

// Analyses source, orders the entries by amplitude when asked, and rebuilds
// from the mean term and entries 1..n: the one sequence behind a single rebuild.
void AnalyzeOrderRebuild(const SampleBlock& source, Order order, int n, SpectrumTables& tables, SampleBlock& approx);

// One stretch taken apart in both orders, with the rebuild and its error for
// every N, all under the user's edits and switches. Large (about 1.2 MB): keep
// it on the heap.
struct Decomposition {
    SampleBlock source;
    SpectrumTables analysed;     // as AnalyzeHarmonics gave them, for undoing edits
    SpectrumTables byHarmonic;   // analysed with the edits made
    SpectrumTables byAmplitude;  // byHarmonic after OrderByAmplitude: it follows the edits
    Shaping shaping;
    ErrorSweep sweep;  // of the tables as edited and switched; always against source

    const SpectrumTables& Tables(Order order) const { return order == Order::ByAmplitude ? byAmplitude : byHarmonic; }
};

// Analyse, edit, order, sweep: fills out for source, with shaping (none by default).
void Decompose(const SampleBlock& source, Decomposition& out);
void Decompose(const SampleBlock& source, const Shaping& shaping, Decomposition& out);

// The same for new edits or switches, keeping the analysis: what a switch or an
// edit costs. Gives what Decompose(out.source, shaping, out) gives, bit for bit.
void Reshape(const Shaping& shaping, Decomposition& out);

}  // namespace analysis
