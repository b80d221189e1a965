#include "document/components.h"

#include <algorithm>
#include <cstdint>

#include "analysis/resynthesis.h"

namespace document {

// The terms of entry e alone: Resynthesize of a table holding only that entry, N = 1.
std::vector<Component> RebuildComponents(const analysis::SpectrumTables& tables, int n,
                                         const analysis::Switches& switches, int most)
{
    std::vector<Component> components;
    const int last = switches.soloed.any() ? analysis::HighestHarmonic : n;
    for (int entry = 1; entry <= last && static_cast<int>(components.size()) < most; ++entry) {
        const auto e = static_cast<std::size_t>(entry);
        if (!analysis::EntryUsed(switches, tables.Harmonic[e]))
            continue;
        analysis::SpectrumTables alone;
        alone.CosCoef[1] = tables.CosCoef[e];
        alone.SinCoef[1] = tables.SinCoef[e];
        alone.Power[1] = tables.Power[e];
        alone.Harmonic[1] = tables.Harmonic[e];
        Component component;
        component.entry = entry;
        component.harmonic = tables.Harmonic[e];
        analysis::Resynthesize(alone, 1, component.terms);
        // One whose every term rounds to 0 adds nothing to see.
        if (std::any_of(component.terms.begin(), component.terms.end(), [](std::int16_t t) { return t != 0; }))
            components.push_back(component);
    }
    return components;
}

}  // namespace document
