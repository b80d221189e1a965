/*
 * Picks the table entries that take part in a rebuild and copies them out with the mean. A single
 * predicate decides membership, and the collecting loop asks it about each entry after checking n.
 */
#include "analysis/partials.h"

#include <stdexcept>
#include <string>

namespace analysis {

bool EntryInRebuild(const SpectrumTables& tables, int n, const Switches& switches, int entry)
{
    if (entry < 1 || entry > HighestHarmonic)
        return false;
    const bool reached = switches.soloed.any() || entry <= n;
    return reached && EntryUsed(switches, tables.Harmonic[static_cast<std::size_t>(entry)]);
}

Partials PartialsInUse(const SpectrumTables& tables, int n, const Switches& switches)
{
    if (n < 1 || n > HighestHarmonic)
        throw std::out_of_range("N " + std::to_string(n) + " is outside 1.." + std::to_string(HighestHarmonic));
    Partials out;
    if (switches.Uses(0))
        out.mean = static_cast<double>(tables.CosCoef[0]) / 2.0;
    // Runs past n because a solo can bring in entries from anywhere in the table.
    for (int k = 1; k <= HighestHarmonic; ++k) {
        if (EntryInRebuild(tables, n, switches, k))
            out.terms.push_back({tables.Harmonic[k], tables.CosCoef[k], tables.SinCoef[k]});
    }
    return out;
}

}  // namespace analysis
