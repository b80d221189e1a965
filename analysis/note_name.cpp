#include "analysis/note_name.h"

#include <array>
#include <cmath>

namespace analysis {

namespace {

constexpr double A4Hz = 440.0;
constexpr double A4Number = 69.0;  // MIDI numbering: C4 is 60
constexpr int NotesPerOctave = 12;
constexpr double CentsPerNote = 100.0;
constexpr double MaxNoteNumber = 1e6;  // keeps the note number a modest integer
constexpr std::array<const char*, NotesPerOctave> Names{"C",       "C\u266f", "D",       "D\u266f", "E",       "F",
                                                        "F\u266f", "G",       "G\u266f", "A",       "A\u266f", "B"};
constexpr const char* Minus = "\u2212";
constexpr const char* Cent = "\u00a2";

}  // namespace

std::string NoteName(double frequencyHz)
{
    if (!(std::isfinite(frequencyHz) && frequencyHz > 0.0))
        return {};
    const double m = A4Number + NotesPerOctave * std::log2(frequencyHz / A4Hz);
    if (std::fabs(m) > MaxNoteNumber)
        return {};
    const double note = std::floor(m + 0.5);
    const long cents = std::lround(CentsPerNote * (m - note));  // -50..50
    const long number = static_cast<long>(note);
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
