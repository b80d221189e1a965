#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

#include "audio/sound_file.h"
#include "audio/stretch_reader.h"
#include "cli/arguments.h"

// The options of the commands that go stretch after stretch through a file:
// [--from FRAME | --from-seconds S] [--to FRAME | --to-seconds S] [--hop H] [--channel C|mix].
namespace cli {

std::vector<OptionRule> RangeOptionsAnd(std::initializer_list<OptionRule> extra);

// Either end in frames or in seconds, the seconds becoming round(S x rate)
// once the file is open.
struct RangeEnd {
    std::optional<std::int64_t> frame;
    std::optional<double> seconds;
};

struct RangeRequest {
    RangeEnd from;
    RangeEnd to;
    std::int64_t hop = 640;
    int channel = 1;
};

RangeRequest ParseRange(const Arguments& args);  // throws UsageError

// The range in the open file's frames; `to` defaults to the file's end. A
// range that holds no stretch of itself (to < from + 640) is a UsageError; one
// whose end or first stretch lies past the file's end a SoundError.
audio::StretchRange ResolveRange(const RangeRequest& request, const audio::SoundFile& file);

// --threads K, default: one per core.
int ParseThreads(const Arguments& args);

// The help text of the range options.
std::string RangeHelp();

}  // namespace cli
