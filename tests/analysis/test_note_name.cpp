#include <array>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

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
    for (double hz : {0.0, -440.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
                      -0.0, -std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::denorm_min()})
        EXPECT_EQ(analysis::NoteName(hz), "") << hz;
}

std::string Hex(double v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%a", v);
    return text;
}

// The note names as they were computed with the platform's log2, kept as the
// reference for ordinary frequencies, where the two agree.
std::string LibmNoteName(double frequencyHz)
{
    constexpr std::array<const char*, 12> names{"C",       "C\u266f", "D",       "D\u266f", "E",       "F",
                                                "F\u266f", "G",       "G\u266f", "A",       "A\u266f", "B"};
    if (!(std::isfinite(frequencyHz) && frequencyHz > 0.0))
        return {};
    const double m = 69.0 + 12 * std::log2(frequencyHz / 440.0);
    if (std::fabs(m) > 1e6)
        return {};
    const double note = std::floor(m + 0.5);
    const long cents = std::lround(100.0 * (m - note));
    const long number = static_cast<long>(note);
    const long octave = (number >= 0 ? number / 12 : (number - 12 + 1) / 12) - 1;
    const long index = number - (octave + 1) * 12;
    std::string text = names[static_cast<std::size_t>(index)];
    if (octave < 0)
        text += "\u2212";
    text += std::to_string(std::labs(octave));
    text += ' ';
    if (cents < 0)
        text += "\u2212";
    else if (cents > 0)
        text += '+';
    text += std::to_string(std::labs(cents));
    text += "\u00a2";
    return text;
}

// Every harmonic's frequency at the usual rates, as the tables give it
// (harmonic x rate / 640), and frequencies spread over 1 Hz .. 100 kHz.
TEST(NoteName, SameAsWithTheLibmLog2ForOrdinaryFrequencies)
{
    std::vector<double> frequencies;
    for (const int rate : {8000, 11025, 22050, 44100, 48000, 96000})
        for (int harmonic = 1; harmonic <= 320; ++harmonic)
            frequencies.push_back(double(harmonic) * rate / 640);
    std::mt19937_64 random(28);
    std::uniform_real_distribution<double> octaves(0.0, 16.6);
    for (int i = 0; i < 20000; ++i)
        frequencies.push_back(std::exp2(octaves(random)));
    for (const double hz : frequencies)
        EXPECT_EQ(analysis::NoteName(hz), LibmNoteName(hz)) << Hex(hz) << " Hz";
}

struct Rounding {
    double below;  // the largest double below the point; the next double lies above it
    const char* nameBelow;
    const char* nameAbove;
};

// The doubles either side of the frequencies 440 * 2^((notes + cents / 100) / 12)
// where the note or the rounded cents change, named from m worked out to 400
// bits (mpmath). All lie within 4e-13 cent of the point, closer than the
// libm version's rounding: it names the marked ones wrongly.
const Rounding Roundings[] = {
    {0x1.fc5aed82b532bp+2, "B\u22122 +50\u00a2", "C\u22121 \u221250\u00a2"},       // -69 notes -50 cents (libm: below)
    {0x1.fc8084d01362ep+2, "C\u22121 \u221250\u00a2", "C\u22121 \u221249\u00a2"},  // -69 notes -49.5 cents (above)
    {0x1.03be4cb355e20p+3, "C\u22121 \u221213\u00a2", "C\u22121 \u221212\u00a2"},  // -69 notes -12.5 cents (above)
    {0x1.058ccdd59f738p+3, "C\u22121 \u22121\u00a2", "C\u22121 0\u00a2"},          // -69 notes -0.5 cents
    {0x1.05b37db0d7875p+3, "C\u22121 0\u00a2", "C\u22121 +1\u00a2"},               // -69 notes +0.5 cents (below)
    {0x1.07857b41aa615p+3, "C\u22121 +12\u00a2", "C\u22121 +13\u00a2"},            // -69 notes +12.5 cents (below)
    {0x1.0d36c9c4b5367p+3, "C\u22121 +49\u00a2", "C\u22121 +50\u00a2"},            // -69 notes +49.5 cents (below)
    {0x1.ab795b9c289e6p+8, "G\u266f4 +50\u00a2", "A4 \u221250\u00a2"},             // 0 notes -50 cents (below)
    {0x1.ab98f7cf71fefp+8, "A4 \u221250\u00a2", "A4 \u221249\u00a2"},              // 0 notes -49.5 cents (above)
    {0x1.b4d5a2e83c5b0p+8, "A4 \u221213\u00a2", "A4 \u221212\u00a2"},              // 0 notes -12.5 cents (above)
    {0x1.b7df7915d94b4p+8, "A4 \u22121\u00a2", "A4 0\u00a2"},                      // 0 notes -0.5 cents (below)
    {0x1.b8208951e5783p+8, "A4 0\u00a2", "A4 +1\u00a2"},                           // 0 notes +0.5 cents (above)
    {0x1.bb303c622a390p+8, "A4 +12\u00a2", "A4 +13\u00a2"},                        // 0 notes +12.5 cents (below)
    {0x1.c4c31fb213f62p+8, "A4 +49\u00a2", "A4 +50\u00a2"},                        // 0 notes +49.5 cents
    {0x1.fc5aed82b532bp+8, "B4 +50\u00a2", "C5 \u221250\u00a2"},                   // 3 notes -50 cents (below)
    {0x1.fc8084d01362ep+8, "C5 \u221250\u00a2", "C5 \u221249\u00a2"},              // 3 notes -49.5 cents (above)
    {0x1.03be4cb355e20p+9, "C5 \u221213\u00a2", "C5 \u221212\u00a2"},              // 3 notes -12.5 cents (above)
    {0x1.058ccdd59f738p+9, "C5 \u22121\u00a2", "C5 0\u00a2"},                      // 3 notes -0.5 cents (below)
    {0x1.05b37db0d7875p+9, "C5 0\u00a2", "C5 +1\u00a2"},                           // 3 notes +0.5 cents
    {0x1.07857b41aa615p+9, "C5 +12\u00a2", "C5 +13\u00a2"},                        // 3 notes +12.5 cents (below)
    {0x1.0d36c9c4b5367p+9, "C5 +49\u00a2", "C5 +50\u00a2"},                        // 3 notes +49.5 cents
    {0x1.fc5aed82b532bp+12, "B8 +50\u00a2", "C9 \u221250\u00a2"},                  // 51 notes -50 cents (below)
    {0x1.fc8084d01362ep+12, "C9 \u221250\u00a2", "C9 \u221249\u00a2"},             // 51 notes -49.5 cents (above)
    {0x1.03be4cb355e20p+13, "C9 \u221213\u00a2", "C9 \u221212\u00a2"},             // 51 notes -12.5 cents (above)
    {0x1.058ccdd59f738p+13, "C9 \u22121\u00a2", "C9 0\u00a2"},                     // 51 notes -0.5 cents
    {0x1.05b37db0d7875p+13, "C9 0\u00a2", "C9 +1\u00a2"},                          // 51 notes +0.5 cents (below)
    {0x1.07857b41aa615p+13, "C9 +12\u00a2", "C9 +13\u00a2"},                       // 51 notes +12.5 cents (below)
    {0x1.0d36c9c4b5367p+13, "C9 +49\u00a2", "C9 +50\u00a2"},                       // 51 notes +49.5 cents (below)
};

TEST(NoteName, RoundsOnTheRightSideOfEachRoundingPoint)
{
    for (const Rounding& r : Roundings) {
        const double above = std::nextafter(r.below, std::numeric_limits<double>::infinity());
        EXPECT_EQ(analysis::NoteName(r.below), r.nameBelow) << Hex(r.below) << " Hz";
        EXPECT_EQ(analysis::NoteName(above), r.nameAbove) << Hex(above) << " Hz";
    }
}

// The ends of the doubles, named from 400-bit values too: every positive
// finite frequency has a note, the subnormals (where the libm version's
// f / 440 underflowed to 0 and gave none) included.
TEST(NoteName, ExtremeFrequencies)
{
    const NoteCase cases[] = {
        {std::numeric_limits<double>::denorm_min(), "C\u22121078 \u221238\u00a2"},
        {3 * std::numeric_limits<double>::denorm_min(), "G\u22121077 \u221236\u00a2"},
        {0x1.b8p-1062, "A\u22121066 0\u00a2"},  // 440 * 2^-1070, a subnormal
        {DBL_MIN, "C\u22121026 \u221238\u00a2"},
        {1e-300, "F\u22121001 \u221232\u00a2"},
        {1e-10, "A\u221238 \u22121\u00a2"},
        {1.0, "C\u22124 \u221238\u00a2"},
        {1e10, "D29 +26\u00a2"},
        {1e300, "G992 \u221244\u00a2"},
        {DBL_MAX, "C1020 \u221238\u00a2"},
    };
    for (const NoteCase& c : cases)
        EXPECT_EQ(analysis::NoteName(c.hz), c.name) << Hex(c.hz) << " Hz";
}

}  // namespace
