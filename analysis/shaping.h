#pragma once

#include <array>
#include <bitset>
#include <optional>

#include "analysis/constants.h"
#include "analysis/spectrum_tables.h"

namespace analysis {

// Harmonics 0..320 (0 the mean term) switched off or soloed, by harmonic
// number, so that a switch stays with its sinusoid wherever the order puts it.
struct Switches {
    std::bitset<HarmonicCount> muted;
    std::bitset<HarmonicCount> soloed;

    bool Any() const { return muted.any() || soloed.any(); }
    // With any solo, only soloed harmonics are used; a muted one never is,
    // soloed or not.
    bool Uses(int harmonic) const
    {
        if (muted[harmonic])
            return false;
        return soloed.none() || soloed[harmonic];
    }

    friend bool operator==(const Switches&, const Switches&) = default;
};

// The rebuild leaves out what the switches leave out: harmonic h of a table
// entry is whole, 0..320, for any table the analysis made.
bool EntryUsed(const Switches& switches, float harmonic);

// A new amplitude and phase for one harmonic.
struct Edit {
    double amplitude = 0.0;  // finite, >= 0, and its float finite
    double phaseDeg = 0.0;   // finite
    friend bool operator==(const Edit&, const Edit&) = default;
};

// Throws std::out_of_range when an edit is outside the ranges above.
void CheckEdit(const Edit& edit);

// What the user did to the analysed tables: the edits of harmonics 0..320
// and the switches.
struct Shaping {
    std::array<std::optional<Edit>, HarmonicCount> edits{};
    Switches switches;

    bool HasEdits() const;
    friend bool operator==(const Shaping&, const Shaping&) = default;
};

// Sets entry `harmonic` of tables in harmonic order:
//   C = float(a cos(phi)), S = float(a sin(phi)), P = PowerOf(C, S),
// with cos and sin of phi = phaseDeg degrees from SinCosDegrees (analysis/elementary.h):
// the angle is reduced in degrees, exactly, so 90 gives C = 0 and S = a.
// Throws std::out_of_range as CheckEdit does, or for a harmonic outside 0..320.
void ApplyEdit(int harmonic, const Edit& edit, SpectrumTables& byHarmonic);

// Every edit of shaping, in harmonic order.
void ApplyEdits(const Shaping& shaping, SpectrumTables& byHarmonic);

}  // namespace analysis
