/*
 * Runs the stages in a fixed order, each working on what the one before left behind; a full
 * decomposition is the analysis followed by Reshape.
 */
#include "analysis/decomposition.h"

#include "analysis/harmonic_analysis.h"
#include "analysis/ordering.h"
#include "analysis/resynthesis.h"

namespace analysis {

void AnalyzeOrderRebuild(const SampleBlock& source, Order order, int n, SpectrumTables& tables, SampleBlock& approx)
{
    AnalyzeHarmonics(source, tables);
    // Has to precede the rebuild, which takes entries 1..n as they then stand.
    if (order == Order::ByAmplitude)
        OrderByAmplitude(tables);
    Resynthesize(tables, n, approx);
}

void Decompose(const SampleBlock& source, Decomposition& out)
{
    Decompose(source, Shaping{}, out);
}

void Decompose(const SampleBlock& source, const Shaping& shaping, Decomposition& out)
{
    out.source = source;  // first: source may be out.source itself
    AnalyzeHarmonics(out.source, out.analysed);
    Reshape(shaping, out);
}

void Reshape(const Shaping& shaping, Decomposition& out)
{
    out.shaping = shaping;  // shaping may be out.shaping itself
    // Starting again from the unedited tables keeps earlier edits from piling up.
    out.byHarmonic = out.analysed;
    ApplyEdits(out.shaping, out.byHarmonic);
    // The ordering works on a copy because the sweep needs both orders.
    out.byAmplitude = out.byHarmonic;
    OrderByAmplitude(out.byAmplitude);
    out.sweep.Compute(out.source, out.byHarmonic, out.byAmplitude, out.shaping.switches);
}

}  // namespace analysis
