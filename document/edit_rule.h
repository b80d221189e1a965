#pragma once

#include "analysis/shaping.h"

namespace document {

// The loudest amplitude an edit may set. A term of the rebuild is
// round(C cos + S sin) with C and S at most a (as floats), so at most
// √2 × a: up to this bound every term fits 32 bits as it is. Beyond it a term
// would saturate, and from 2^63 on its conversion would wrap a huge positive
// term into the most negative one.
inline constexpr double MaxEditAmplitude = 1e9;

// Whether an amplitude or a phase can be used in an edit: an amplitude from 0
// to MaxEditAmplitude, a finite phase in degrees.
bool AmplitudeUsable(double amplitude);
bool PhaseUsable(double phaseDeg);
inline bool EditUsable(const analysis::Edit& edit)
{
    return AmplitudeUsable(edit.amplitude) && PhaseUsable(edit.phaseDeg);
}

}  // namespace document
