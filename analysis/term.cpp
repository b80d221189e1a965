/*
 * Reads one entry of the spectrum tables as a sinusoid in hertz, amplitude and degrees, copying
 * the float cells unchanged and deriving the rest in double.
 */
#include "analysis/term.h"

#include <cmath>

#include "analysis/constants.h"
#include "analysis/elementary.h"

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
    // Harmonic 4 at a rate of 8000 gives 4 * 8000 / 640 = 50 Hz.
    term.frequencyHz = double(term.harmonic) * rate / SampleCount;
    term.amplitude = std::sqrt(double(term.power));
    term.phaseDeg = Atan2Degrees(double(term.sin), double(term.cos));
    return term;
}

}  // namespace analysis
