#include "analysis/term.h"

#include <cmath>
#include <numbers>

#include "analysis/constants.h"

namespace analysis {

Term TermOf(const SpectrumTables& tables, int entry, int rate)
{
    const auto i = static_cast<std::size_t>(entry);
    Term term;
    term.entry = entry;
    term.harmonic = tables.Harmonic[i];
    term.cos = tables.CosCoef[i];
    term.sin = tables.SinCoef[i];
    term.power = tables.Power[i];
    term.frequencyHz = double(term.harmonic) * rate / SampleCount;
    term.amplitude = std::sqrt(double(term.power));
    term.phaseDeg = std::atan2(double(term.sin), double(term.cos)) * 180.0 / std::numbers::pi;
    return term;
}

}  // namespace analysis
