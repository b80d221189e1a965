#pragma once

#include <string>

namespace analysis {

// The nearest equal-tempered note to a frequency and how far from it, A4 = 440 Hz:
//   m = 69 + 12 log2(f / 440), note = floor(m + 1/2), cents = round(100 (m - note)),
// written "A4 0¢", "G3 −12¢", "C♯5 +3¢" (sharps, scientific octaves, a true minus
// sign). Empty for a frequency that is not finite and above 0, which has no note,
// and for one more than a million notes from A4.
std::string NoteName(double frequencyHz);

}  // namespace analysis
