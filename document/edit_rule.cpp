/*
 * Tests the values of an edit; a NaN amplitude fails both comparisons, so is refused.
 */
#include "document/edit_rule.h"

#include <cmath>

namespace document {

bool AmplitudeUsable(double amplitude)
{
    return amplitude >= 0.0 && amplitude <= MaxEditAmplitude;
}

bool PhaseUsable(double phaseDeg)
{
    return std::isfinite(phaseDeg);
}

}  // namespace document
