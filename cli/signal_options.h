#pragma once

#include <bitset>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/constants.h"
#include "analysis/shaping.h"
#include "analysis/wave.h"
#include "cli/arguments.h"

// The options that make the 640 samples a built-in wave instead of a file
// stretch, and those that switch harmonics off or solo them.
namespace cli {

inline constexpr int DefaultWaveRate = 44100;

// --wave, --cycles, --amplitude, --phase, --duty, --seed (--rate is the selection's).
std::vector<OptionRule> WaveOptions();
// --mute, --solo.
std::vector<OptionRule> SwitchOptions();

// The wave --wave names with its parameters, or nothing without --wave. A
// parameter without --wave, one the wave does not use, or one out of range
// is a UsageError.
std::optional<analysis::WaveParameters> ParseWave(const Arguments& args);

// Harmonics 0..320 named by a list of items H, A-B or A-B/STEP, comma-separated:
// "0,1-319/2" is the mean term and the odd harmonics. A UsageError naming option otherwise.
std::bitset<analysis::HarmonicCount> ParseHarmonicList(std::string_view option, const std::string& text);

// --mute LIST and --solo LIST, none when absent.
analysis::Switches ParseSwitches(const Arguments& args);

// "square wave": what a message or a picture names the source by.
std::string WaveTitle(const analysis::WaveParameters& wave);
// "cycles 4, amplitude 16000, phase 0°, duty 0.5": the parameters the wave uses;
// Brief leaves out the amplitude and a phase of 0, for a picture's title.
enum class WaveDetail { Full, Brief };
std::string WaveText(const analysis::WaveParameters& wave, WaveDetail detail = WaveDetail::Full);
// "", ", 2 muted", ", 161 soloed", ", 1 muted, 3 soloed".
std::string SwitchesText(const analysis::Switches& switches);
// "1-3,7": the shortest runs of a set of harmonics.
std::string HarmonicListText(const std::bitset<analysis::HarmonicCount>& harmonics);

// The help texts of the options above, for the usage texts.
std::string WaveHelp();
std::string SwitchHelp();

}  // namespace cli
