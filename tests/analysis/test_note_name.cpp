#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "analysis/note_name.h"

namespace {

struct NoteCase {
    double hz;
    const char* name;
};

// Worked out from m = 69 + 12 log2(f / 440) by hand.
const NoteCase NoteCases[] = {
    {440.0, "A4 0\u00a2"},
    {261.6255653005986, "C4 0\u00a2"},  // 440 / 2^(9/12)
    {880.0, "A5 0\u00a2"},
    {27.5, "A0 0\u00a2"},
    {16.351597831287414, "C0 0\u00a2"},       // lowest octave 0
    {15.0, "B\u22121 \u221249\u00a2"},        // m = 10.5064: note 11 (B-1), 100 (m - 11) = -49.4
    {68.90625, "C\u266f2 \u221210\u00a2"},    // harmonic 1 at 44100 Hz: m = 36.9024, note 37, -9.8
    {192.0, "G3 \u221236\u00a2"},             // m = 54.6432: note 55 (G3), -35.7
    {466.1637615180899, "A\u266f4 0\u00a2"},  // 440 * 2^(1/12)
    {445.0, "A4 +20\u00a2"},                  // 1200 log2(445/440) = 19.56
    {435.0, "A4 \u221220\u00a2"},             // 1200 log2(435/440) = -19.79
};

TEST(NoteName, KnownFrequencies)
{
    for (const NoteCase& c : NoteCases)
        EXPECT_EQ(analysis::NoteName(c.hz), c.name) << c.hz << " Hz";
}

TEST(NoteName, NoNoteWithoutAPositiveFiniteFrequency)
{
    for (double hz : {0.0, -440.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
        EXPECT_EQ(analysis::NoteName(hz), "") << hz;
}

}  // namespace
