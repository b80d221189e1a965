/*
 * Turns the range options into an audio::StretchRange in two steps, because seconds become frames
 * only once a file's rate is known. ParseRange works from the arguments alone and refuses what is
 * wrong whatever the file; ResolveRange then takes its RangeRequest and the open file, converts
 * the ends and has them checked against that file. Run a command's arguments through
 * RangeOptionsAnd first, so that the option names looked up here are accepted.
 */
#include "cli/stretch_range.h"

#include <cmath>
#include <limits>
#include <string>

#include "analysis/constants.h"
#include "audio/track.h"
#include "cli/command.h"
#include "report/number_text.h"

namespace cli {

namespace {

// Half the largest int64, so that the sum of two accepted values, or of a frame and a stretch's
// length, cannot overflow.
constexpr std::int64_t MaxFrame = std::numeric_limits<std::int64_t>::max() / 2;
// Small enough for an int, so the cast in ParseRange loses nothing. Whether the file has the
// channel is a question for later.
constexpr std::int64_t MaxChannel = 1 << 20;
// Times the largest int rate this is about 2.1e18, below the int64 limit of about 9.2e18, so
// llround in FrameOf stays in range.
constexpr double MaxSeconds = 1e9;

// At most one field of the result is set; with neither option given both stay empty, which
// ResolveRange reads as the default.
RangeEnd ParseEnd(const Arguments& args, const char* frameOption, const char* secondsOption)
{
    RangeEnd end;
    if (args.Has(frameOption) && args.Has(secondsOption))
        throw UsageError(std::string(frameOption) + " and " + secondsOption + " both say where; give one of them");
    if (const auto frame = args.Value(frameOption))
        end.frame = ParseInteger(frameOption, *frame, 0, MaxFrame);
    if (const auto seconds = args.Value(secondsOption))
        end.seconds = ParseSeconds(secondsOption, *seconds, true, MaxSeconds);
    return end;
}

std::optional<std::int64_t> FrameOf(const RangeEnd& end, int rate)
{
    // Rounds to the nearest frame: 0.5 s at 44100 gives 22050. An end that was not given stays
    // empty.
    if (end.seconds)
        return std::llround(*end.seconds * rate);
    return end.frame;
}

}  // namespace

std::vector<OptionRule> RangeOptionsAnd(std::initializer_list<OptionRule> extra)
{
    std::vector<OptionRule> options{
        {"--from", true},       {"--from-seconds", true}, {"--to", true},
        {"--to-seconds", true}, {"--hop", true},          {"--channel", true},
    };
    options.insert(options.end(), extra.begin(), extra.end());
    return options;
}

RangeRequest ParseRange(const Arguments& args)
{
    RangeRequest request;
    request.from = ParseEnd(args, "--from", "--from-seconds");
    request.to = ParseEnd(args, "--to", "--to-seconds");
    // Possible only when both ends came as frames: from 100 needs a `to` of at least 740. Any
    // other mixture is left to ResolveRange.
    if (request.from.frame && request.to.frame && *request.to.frame < *request.from.frame + analysis::SampleCount)
        throw UsageError(report::NoStretchText(*request.from.frame, *request.to.frame));
    if (const auto hop = args.Value("--hop"))
        request.hop = ParseInteger("--hop", *hop, 1, MaxFrame);
    if (const auto channel = args.Value("--channel")) {
        request.channel = *channel == "mix" ? audio::MixChannel :
                                              static_cast<int>(ParseInteger("--channel", *channel, 1, MaxChannel));
    }
    return request;
}

audio::StretchRange ResolveRange(const RangeRequest& request, const audio::SoundFile& file)
{
    const int rate = file.Info().rate;
    try {
        // A missing start is frame 0, while a missing end is passed on empty for CheckedRange to
        // settle.
        return audio::CheckedRange(file, FrameOf(request.from, rate).value_or(0), FrameOf(request.to, rate),
                                   request.hop, request.channel);
    } catch (const audio::EmptyRangeError& error) {
        // A range found empty only after the conversion from seconds thus ends as the same kind of
        // error as one ParseRange refuses.
        throw UsageError(error.what());
    }
}

int ParseThreads(const Arguments& args)
{
    if (const auto threads = args.Value("--threads"))
        return static_cast<int>(ParseInteger("--threads", *threads, 1, audio::MaxThreadCount));
    return audio::DefaultThreadCount();
}

std::string RangeHelp()
{
    return "Which stretches (default: the whole file, one after another):\n"
           "  --from FRAME       the first stretch's first frame, counted from 0\n"
           "  --from-seconds S   the same at round(S x rate)\n"
           "  --to FRAME         no stretch reaches frame FRAME or beyond (default: the end)\n"
           "  --to-seconds S     the same at round(S x rate)\n"
           "  --hop H            frames from one stretch's start to the next's (default 640)\n"
           "  --channel C|mix    channel 1, 2, ... or the average of all channels (default 1)\n"
           "A range that holds no stretch (its end before from + 640) is a usage error (status 2);\n"
           "one that reaches past the file's end, by its end or its first stretch, a file error\n"
           "(status 1).\n";
}

}  // namespace cli
