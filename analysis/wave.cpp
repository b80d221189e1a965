/*
 * Makes a block of 640 samples from a wave's parameters, and maps wave shapes to and from their
 * names. MakeWave checks the parameters first, then takes noise straight from the random engine
 * and the other shapes from Value, at a time counted in turns. Both paths end in ToSample, which
 * rounds and clamps. CheckWave tests every parameter whatever the shape, even those the Uses
 * functions report as unused.
 */
#include "analysis/wave.h"

#include "analysis/elementary.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>
#include <string>

namespace analysis {

namespace {

// In the order of the enumerators, since WaveName uses the enum's value as the index.
constexpr std::array<std::string_view, AllWaveShapes.size()> Names{"sine",     "cosine",   "square",
                                                                   "sawtooth", "triangle", "noise"};
constexpr double DegreesPerTurn = 360.0;
constexpr double NoiseMidpoint = 2147483647.5;  // (2^32 - 1) / 2

// Nearest, ties to even, by an explicit rule rather than the current rounding
// mode. For the magnitudes a wave reaches, v - floor(v) is exact.
double RoundNearestEven(double v)
{
    const double below = std::floor(v);
    const double rest = v - below;
    // 2.5 has the even 2 below it and stays there; 3.5 goes to 4. For -2.5 the floor is -3 and
    // fmod gives -1, hence the test against 0 and not 1: it goes to -2.
    if (rest > 0.5 || (rest == 0.5 && std::fmod(below, 2.0) != 0.0))
        return below + 1.0;
    return below;
}

std::int16_t ToSample(double v)
{
    return static_cast<std::int16_t>(std::clamp(RoundNearestEven(v), -32768.0, 32767.0));
}

double Value(const WaveParameters& w, double t)
{
    const double a = w.amplitude;
    // The part of the period gone by, counted from its start for a negative t too: t = -0.25 gives
    // u = 0.75.
    const double u = t - std::floor(t);
    switch (w.shape) {
    case WaveShape::Sine:
        return a * SinCosTurns(t).sin;
    case WaveShape::Cosine:
        return a * SinCosTurns(t).cos;
    case WaveShape::Square:
        return u < w.duty ? a : -a;
    case WaveShape::Sawtooth:
        return a * (2.0 * u - 1.0);
    case WaveShape::Triangle:
        // Starts at -a for u = 0, crosses 0 at 0.25, peaks at a for 0.5 and falls back.
        return a * (1.0 - 4.0 * std::fabs(u - 0.5));
    case WaveShape::Noise:
        break;
    }
    return 0.0;
}

[[noreturn]] void OutOfRange(const std::string& what)
{
    throw std::out_of_range(what);
}

}  // namespace

std::string_view WaveName(WaveShape shape)
{
    return Names[static_cast<std::size_t>(shape)];
}

std::optional<WaveShape> WaveShapeNamed(std::string_view name)
{
    for (WaveShape shape : AllWaveShapes)
        if (WaveName(shape) == name)
            return shape;
    return std::nullopt;
}

bool UsesCycles(WaveShape shape)
{
    return shape != WaveShape::Noise;
}

bool UsesPhase(WaveShape shape)
{
    return shape != WaveShape::Noise;
}

bool UsesDuty(WaveShape shape)
{
    return shape == WaveShape::Square;
}

bool UsesSeed(WaveShape shape)
{
    return shape == WaveShape::Noise;
}

void CheckWave(const WaveParameters& w)
{
    // A cast can put any number into the enum; a negative one becomes huge as size_t and is caught
    // here too.
    if (static_cast<std::size_t>(w.shape) >= AllWaveShapes.size())
        OutOfRange("there is no such wave");
    if (!(w.cycles > 0.0 && w.cycles <= MaxCycles))  // false for NaN too
        OutOfRange("cycles must be above 0 and at most 320");
    if (w.amplitude < MinWaveAmplitude || w.amplitude > MaxWaveAmplitude)
        OutOfRange("amplitude must be from 1 to 32767");
    if (!std::isfinite(w.phaseDeg))
        OutOfRange("phase must be a finite number of degrees");
    if (!(w.duty > 0.0 && w.duty < 1.0))
        OutOfRange("duty must be above 0 and below 1");
    if (w.seed < 0 || w.seed > MaxSeed)
        OutOfRange("seed must be from 0 to 4294967295");
}

// See the header for the definition; t is formed as written there, one
// rounding per operation.
SampleBlock MakeWave(const WaveParameters& w)
{
    CheckWave(w);
    SampleBlock block;
    if (w.shape == WaveShape::Noise) {
        std::mt19937 engine(static_cast<std::mt19937::result_type>(w.seed));
        for (int j = 1; j <= SampleCount; ++j) {
            const double x = static_cast<double>(engine());  // the raw output: no distribution
            // Maps the engine's 0..4294967295 onto -1..1: 0 gives -amplitude, the largest output
            // exactly +amplitude.
            block[j] = ToSample(w.amplitude * (x / NoiseMidpoint - 1.0));
        }
        return block;
    }
    const double shift = w.phaseDeg / DegreesPerTurn;
    for (int j = 1; j <= SampleCount; ++j) {
        // With 4 cycles and no phase, j = 81 gives t = 4 * 80 / 640 = 0.5, where a square of duty
        // 0.5 turns to -amplitude.
        const double t = w.cycles * (j - 1) / SampleCount + shift;
        block[j] = ToSample(Value(w, t));
    }
    return block;
}

}  // namespace analysis
