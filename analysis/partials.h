#pragma once

#include <vector>

#include "analysis/shaping.h"
#include "analysis/spectrum_tables.h"
#include "analysis/sweep.h"

namespace analysis {

// One sinusoid of a rebuild: C cos(2 pi h t / T) + S sin(2 pi h t / T) over a
// period T (the 640 samples in the exact rebuild).
struct Partial {
    float harmonic = 0.0f;
    float cosCoef = 0.0f;
    float sinCoef = 0.0f;
    friend bool operator==(const Partial&, const Partial&) = default;
};

// What the rebuild from n entries in an order adds up, for synthesis at
// another pitch: the mean term (C[0] / 2, 0 when the switches leave harmonic 0
// out) and the entries 1..n the switches use, in table order; with any solo
// every soloed entry 1..320, whatever n. The same entries ErrorSweep adds.
struct Partials {
    double mean = 0.0;
    std::vector<Partial> terms;
    friend bool operator==(const Partials&, const Partials&) = default;
};

// Whether entry 1..320 of tables (in the order asked for) is in the rebuild
// from n entries: with a solo any entry, else one of the first n, and in
// either case one whose harmonic the switches leave in. False for any other entry.
bool EntryInRebuild(const SpectrumTables& tables, int n, const Switches& switches, int entry);

// tables in the order asked for; n in 1..HighestHarmonic (throws std::out_of_range).
Partials PartialsInUse(const SpectrumTables& tables, int n, const Switches& switches);

}  // namespace analysis
