#pragma once

#include <string>

namespace analysis {

// The nearest equal-tempered note to a frequency and how far from it, A4 = 440 Hz:
//   m = 69 + 12 log2(f / 440), note = floor(m + 1/2), cents = round(100 (m - note)),
// written "A4 0¢", "G3 −12¢", "C♯5 +3¢" (sharps, scientific octaves, a true minus
// sign). Empty for a frequency that is not finite and above 0, which has no note.
//
// m is taken as 69 + 12 (log2 f - log2 440) from the core's own double-double
// log2 (analysis/elementary.h), good to about 2^-80 of a cent, so the note and
// the cents come out the same on every machine (the web page's musl as the
// desktop's glibc) and right wherever m lies further than that from a rounding
// point. A tie would go up for the note (floor(m + 1/2)) and away from zero for
// the cents, as std::lround; for a double frequency an exact tie cannot arise,
// since log2 of a rational number is rational only at powers of two.
std::string NoteName(double frequencyHz);

}  // namespace analysis
