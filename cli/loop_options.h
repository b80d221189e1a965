#pragma once

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "analysis/partials.h"
#include "analysis/sample_block.h"
#include "analysis/sweep.h"
#include "cli/arguments.h"
#include "cli/stretch.h"

// What play and sound share: the options that name a loop, the 640 samples it
// repeats and the words that say which they are.
namespace cli {

inline constexpr double MaxLoopSeconds = 3600.0;

// The selection, -n, --order, --source, --seconds, --mute, --solo and --pitch, then extra.
std::vector<OptionRule> LoopOptionsAnd(std::initializer_list<OptionRule> extra);

struct LoopRequest {
    SelectionRequest stretch;
    bool source = false;  // the source samples instead of the rebuild
    int n = 0;            // 0 with --source and no -n
    analysis::Order order = analysis::Order::ByHarmonic;
    double seconds = 0.0;
    std::optional<std::string> secondsText;  // as given, for messages
    std::filesystem::path file;              // empty with --wave
    // --pitch: the rebuild's table synthesised at this fundamental instead of
    // its 640 samples looped at the rate.
    std::optional<double> pitch;
    std::optional<std::string> pitchText;  // as given, for messages
};

// The help line of --pitch.
std::string PitchHelp();

// Throws UsageError.
LoopRequest ParseLoop(const Arguments& args);

// A UsageError when --pitch is not below the Nyquist frequency of rate.
void CheckPitch(const LoopRequest& loop, int rate);

// What the rebuild from n entries in order adds up, for --pitch.
analysis::Partials LoopPartials(const Stretch& stretch, const LoopRequest& loop);

// The source samples, or the rebuild from n entries in order.
analysis::SampleBlock LoopBlock(const Stretch& stretch, const LoopRequest& loop);

// "the source", "the rebuild from N = 8 by harmonic", "the rebuild from N = 8
// by harmonic with a fundamental of 220 Hz".
std::string LoopText(const LoopRequest& loop);

}  // namespace cli
