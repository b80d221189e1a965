#pragma once

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "analysis/sample_block.h"
#include "analysis/sweep.h"
#include "cli/arguments.h"
#include "cli/stretch.h"

// What play and sound share: the options that name a loop, the 640 samples it
// repeats and the words that say which they are.
namespace cli {

inline constexpr double MaxLoopSeconds = 3600.0;

// The selection, -n, --order, --source, --seconds, --mute and --solo, then extra.
std::vector<OptionRule> LoopOptionsAnd(std::initializer_list<OptionRule> extra);

struct LoopRequest {
    SelectionRequest stretch;
    bool source = false;  // the source samples instead of the rebuild
    int n = 0;            // 0 with --source and no -n
    analysis::Order order = analysis::Order::ByHarmonic;
    double seconds = 0.0;
    std::optional<std::string> secondsText;  // as given, for messages
    std::filesystem::path file;              // empty with --wave
};

// Throws UsageError.
LoopRequest ParseLoop(const Arguments& args);

// The source samples, or the rebuild from n entries in order.
analysis::SampleBlock LoopBlock(const Stretch& stretch, const LoopRequest& loop);

// "the source", "the rebuild from N = 8 by harmonic".
std::string LoopText(const LoopRequest& loop);

}  // namespace cli
