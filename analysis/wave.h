#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "analysis/sample_block.h"

namespace analysis {

enum class WaveShape { Sine, Cosine, Square, Sawtooth, Triangle, Noise };
inline constexpr std::array<WaveShape, 6> AllWaveShapes{WaveShape::Sine,     WaveShape::Cosine,   WaveShape::Square,
                                                        WaveShape::Sawtooth, WaveShape::Triangle, WaveShape::Noise};

// "sine", "cosine", "square", "sawtooth", "triangle", "noise".
std::string_view WaveName(WaveShape shape);
std::optional<WaveShape> WaveShapeNamed(std::string_view name);

// Which parameters shape a wave: noise has neither cycles nor phase, only
// square has a duty, only noise a seed. Amplitude shapes every wave.
bool UsesCycles(WaveShape shape);
bool UsesPhase(WaveShape shape);
bool UsesDuty(WaveShape shape);
bool UsesSeed(WaveShape shape);

inline constexpr double MaxCycles = 320.0;
inline constexpr int MinWaveAmplitude = 1;
inline constexpr int MaxWaveAmplitude = 32767;
inline constexpr std::int64_t MaxSeed = 4294967295;

struct WaveParameters {
    WaveShape shape = WaveShape::Square;
    double cycles = 4.0;    // (0, 320]: periods over the 640 samples, not only whole ones
    int amplitude = 16000;  // 1..32767
    double phaseDeg = 0.0;  // any finite value
    double duty = 0.5;      // (0, 1): the part of each period at +amplitude
    std::int64_t seed = 1;  // 0..4294967295

    friend bool operator==(const WaveParameters&, const WaveParameters&) = default;
};

// Throws std::out_of_range naming the first parameter outside its range.
void CheckWave(const WaveParameters& wave);

// The 640 samples of a wave, for j = 1..640:
//   t = cycles * (j - 1) / 640 + phase / 360,  u = t - floor(t)   (double)
//   sine A sin(2 pi t), cosine A cos(2 pi t) (SinCosTurns of analysis/elementary.h, t in turns),
//   square A if u < duty else -A,
//   sawtooth A (2u - 1), triangle A (1 - 4 |u - 0.5|),
//   noise A (x_j / 2147483647.5 - 1) with x_j the j-th raw output of std::mt19937(seed),
// each rounded to the nearest integer, ties to even, clamped to -32768..32767.
// Throws std::out_of_range as CheckWave does.
SampleBlock MakeWave(const WaveParameters& wave);

}  // namespace analysis
