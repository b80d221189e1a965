#pragma once

#include <QString>

#include "analysis/shaping.h"

namespace lab {

// The harmonics switched, in words for a screen reader, e.g. "Muted: 3, 5.
// Soloed: 7." (each part only while any harmonic is so switched; empty when none is).
// The mean term, harmonic 0, is named "the mean term".
QString SwitchesSentence(const analysis::Switches& switches);

// One harmonic's switch: "muted", "soloed" or "not switched".
QString SwitchWord(const analysis::Switches& switches, int harmonic);

}  // namespace lab
