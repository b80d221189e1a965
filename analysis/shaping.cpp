#include "analysis/shaping.h"

#include "analysis/elementary.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace analysis {

bool EntryUsed(const Switches& switches, float harmonic)
{
    if (!(harmonic >= 0.0f && harmonic <= static_cast<float>(HighestHarmonic)) || harmonic != std::trunc(harmonic))
        return switches.soloed.none();  // no switch can name it
    return switches.Uses(static_cast<int>(harmonic));
}

void CheckEdit(const Edit& edit)
{
    // Up to the largest float, so that a cos(phi) and a sin(phi) round to finite floats.
    if (!(edit.amplitude >= 0.0 && edit.amplitude <= std::numeric_limits<float>::max()))
        throw std::out_of_range("an amplitude must be 0 or more and fit a float");
    if (!std::isfinite(edit.phaseDeg))
        throw std::out_of_range("a phase must be a finite number of degrees");
}

bool Shaping::HasEdits() const
{
    return std::any_of(edits.begin(), edits.end(), [](const std::optional<Edit>& e) { return e.has_value(); });
}

// C = float(a cos(phi)), S = float(a sin(phi)), P = PowerOf(C, S), with phi the
// phase in degrees and cos, sin those of analysis/elementary.h.
void ApplyEdit(int harmonic, const Edit& edit, SpectrumTables& byHarmonic)
{
    if (harmonic < 0 || harmonic > HighestHarmonic)
        throw std::out_of_range("harmonic " + std::to_string(harmonic) + " is outside 0..320");
    CheckEdit(edit);
    const SinCos angle = SinCosDegrees(edit.phaseDeg);
    byHarmonic.CosCoef[harmonic] = static_cast<float>(edit.amplitude * angle.cos);
    byHarmonic.SinCoef[harmonic] = static_cast<float>(edit.amplitude * angle.sin);
    byHarmonic.Power[harmonic] = PowerOf(byHarmonic.CosCoef[harmonic], byHarmonic.SinCoef[harmonic]);
}

void ApplyEdits(const Shaping& shaping, SpectrumTables& byHarmonic)
{
    for (int h = 0; h <= HighestHarmonic; ++h)
        if (shaping.edits[h])
            ApplyEdit(h, *shaping.edits[h], byHarmonic);
}

}  // namespace analysis
