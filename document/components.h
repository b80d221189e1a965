#pragma once

#include <vector>

#include "analysis/sample_block.h"
#include "analysis/shaping.h"
#include "analysis/spectrum_tables.h"

namespace document {

// One sinusoid of the rebuild, each of its 640 terms as the rebuild rounds it.
struct Component {
    int entry = 0;
    float harmonic = 0.0f;
    analysis::SampleBlock terms;

    bool operator==(const Component&) const = default;
};

// The sinusoids the rebuild adds up, in the order it takes them: entries 1..n
// (every entry with a solo) that the switches leave in and that add something
// (a term other than 0), at most `most`. Each term comes from the core's own
// rebuild of that entry alone.
std::vector<Component> RebuildComponents(const analysis::SpectrumTables& tables, int n,
                                         const analysis::Switches& switches, int most);

}  // namespace document
