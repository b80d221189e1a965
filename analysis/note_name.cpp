/*
 * Turns a frequency into a note label by measuring its distance from A4 in semitones, splitting
 * that into a whole note and a remainder in cents, and then assembling the text. The distance
 * stays a double-double until each rounding, so the remainder keeps its precision after the whole
 * part is subtracted.
 */
#include "analysis/note_name.h"

#include <array>
#include <cmath>

#include "analysis/double_double.h"
#include "analysis/elementary.h"

namespace analysis {

namespace {

constexpr double A4Hz = 440.0;
constexpr long A4Number = 69;  // MIDI numbering: C4 is 60
constexpr int NotesPerOctave = 12;
constexpr double CentsPerNote = 100.0;
constexpr DoubleDouble Half{0.5, 0.0};
constexpr std::array<const char*, NotesPerOctave> Names{"C",       "C\u266f", "D",       "D\u266f", "E",       "F",
                                                        "F\u266f", "G",       "G\u266f", "A",       "A\u266f", "B"};
constexpr const char* Minus = "\u2212";
constexpr const char* Cent = "\u00a2";

DoubleDouble Negated(DoubleDouble a)
{
    return {-a.hi, -a.lo};
}

DoubleDouble Times(double k, DoubleDouble a)
{
    return detail::Multiply({k, 0.0}, a);
}

// floor(a + 1/2).
double RoundedHalfUp(DoubleDouble a)
{
    return detail::Floor(detail::Add(a, Half));
}

// The nearest whole number to a, ties away from zero.
double RoundedHalfAway(DoubleDouble a)
{
    // Rounding the magnitude and restoring the sign sends -2.5 to -3, where RoundedHalfUp alone
    // would give -2.
    return a.hi < 0.0 ? -RoundedHalfUp(Negated(a)) : RoundedHalfUp(a);
}

}  // namespace

std::string NoteName(double frequencyHz)
{
    if (!(std::isfinite(frequencyHz) && frequencyHz > 0.0))
        return {};
    // Notes from A4: |steps| < 13000 for every double, far inside the pair's exact floor.
    const DoubleDouble steps = Times(NotesPerOctave, detail::Add(Log2(frequencyHz), Negated(Log2(A4Hz))));
    const double fromA4 = RoundedHalfUp(steps);
    // The remainder lies in [-0.5, 0.5), so cents runs from -50 to 50.
    const long cents = static_cast<long>(RoundedHalfAway(Times(CentsPerNote, detail::Add(steps, {-fromA4, 0.0}))));
    const long number = A4Number + static_cast<long>(fromA4);
    // Division truncates toward zero, so negative numbers are shifted first to get a floor: -1
    // gives octave -2 and index 11, a B.
    const long octave = (number >= 0 ? number / NotesPerOctave : (number - NotesPerOctave + 1) / NotesPerOctave) - 1;
    const long index = number - (octave + 1) * NotesPerOctave;

    std::string text = Names[static_cast<std::size_t>(index)];
    if (octave < 0)
        text += Minus;
    text += std::to_string(std::labs(octave));
    text += ' ';
    if (cents < 0)
        text += Minus;
    else if (cents > 0)
        text += '+';
    text += std::to_string(std::labs(cents));
    text += Cent;
    return text;
}

}  // namespace analysis
