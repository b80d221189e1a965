#pragma once

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/decomposition.h"
#include "analysis/shaping.h"
#include "analysis/wave.h"
#include "audio/sound_file.h"
#include "cli/arguments.h"
#include "report/export.h"

// What the subcommands share: the selection options, the one positional
// FILE or a built-in wave, loading and taking apart the stretch, and standard output.
namespace cli {

// [--start FRAME | --at SECONDS] [--channel C|mix] | --classic [--rate HZ]
// | --wave NAME [wave parameters] [--rate HZ], then extra.
std::vector<OptionRule> SelectionOptionsAnd(std::initializer_list<OptionRule> extra);

struct SelectionRequest {
    audio::Selection selection;
    std::optional<double> atSeconds;               // becomes the start once the rate is known
    std::optional<analysis::WaveParameters> wave;  // in place of a file
    int waveRate = 0;
    // For the commands that take --mute and --solo: the rebuild follows them
    // and the JSON records them.
    std::optional<analysis::Switches> switches;
};

SelectionRequest ParseSelection(const Arguments& args);
analysis::Order ParseOrder(const Arguments& args);  // --order harmonic|amplitude, default harmonic
int ParseN(const Arguments& args);                  // -n, required, 1..320

enum class TextFormat { Csv, Json };
TextFormat ParseFormat(const Arguments& args);  // --format csv|json, default csv

// The one FILE argument; empty with --wave, which refuses a FILE beside it.
std::filesystem::path InputFile(const Arguments& args);

// --out, required, refused when it names the input file under any spelling.
std::filesystem::path OutputFile(const Arguments& args, const std::filesystem::path& input);

// The stretch the selection names, taken apart by analysis::Decompose.
struct Stretch {
    report::Origin origin;
    std::shared_ptr<analysis::Decomposition> parts;  // shared with a figure drawn from it

    int Rate() const { return origin.info.rate; }
};

// The file stretch or the wave the request names, under its switches.
// Throws audio::SoundError.
Stretch LoadStretch(const std::filesystem::path& file, const SelectionRequest& request);

// "frames 0..639 of channel 1", "frames 0..639 of the mix", "the classic samples at 44100 Hz",
// "4 cycles, amplitude 16000, phase 0°, duty 0.5" (a wave's parameters), then the
// switches if any (", 2 muted").
std::string SelectionText(const report::Origin& origin);

// The file's name, or "square wave".
std::string SourceName(const report::Origin& origin);

// All of text, or a FileError: a failed write must not pass for success.
void WriteStandardOutput(const std::string& text);

}  // namespace cli
