#include "analysis/partials.h"

#include <stdexcept>
#include <string>

namespace analysis {

Partials PartialsInUse(const SpectrumTables& tables, int n, const Switches& switches)
{
    if (n < 1 || n > HighestHarmonic)
        throw std::out_of_range("N " + std::to_string(n) + " is outside 1.." + std::to_string(HighestHarmonic));
    Partials out;
    if (switches.Uses(0))
        out.mean = static_cast<double>(tables.CosCoef[0]) / 2.0;
    // A solo makes every N rebuild as N = 320 does.
    const int last = switches.soloed.any() ? HighestHarmonic : n;
    for (int k = 1; k <= last; ++k) {
        if (EntryUsed(switches, tables.Harmonic[k]))
            out.terms.push_back({tables.Harmonic[k], tables.CosCoef[k], tables.SinCoef[k]});
    }
    return out;
}

}  // namespace analysis
