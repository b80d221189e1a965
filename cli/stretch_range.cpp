#include "cli/stretch_range.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "analysis/constants.h"
#include "audio/track.h"
#include "cli/command.h"
#include "report/number_text.h"

namespace cli {

namespace {

constexpr std::int64_t MaxFrame = std::numeric_limits<std::int64_t>::max() / 2;
constexpr std::int64_t MaxChannel = 1 << 20;
constexpr double MaxSeconds = 1e9;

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
    if (end.seconds)
        return std::llround(*end.seconds * rate);
    return end.frame;
}

std::string NoStretchText(std::int64_t from, std::int64_t to)
{
    return "frames " + std::to_string(from) + ".." + std::to_string(to) + " hold no stretch of " +
           std::to_string(analysis::SampleCount) + " frames";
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
    if (request.from.frame && request.to.frame && *request.to.frame < *request.from.frame + analysis::SampleCount)
        throw UsageError(NoStretchText(*request.from.frame, *request.to.frame));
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
    const audio::SoundInfo& info = file.Info();
    audio::StretchRange range;
    range.from = FrameOf(request.from, info.rate).value_or(0);
    const std::optional<std::int64_t> to = FrameOf(request.to, info.rate);
    range.to = to.value_or(info.frames);
    range.hop = request.hop;
    range.channel = request.channel;
    // The range in itself first: one that holds no stretch is wrong for every file.
    if (to && *to < range.from + analysis::SampleCount)
        throw UsageError(NoStretchText(range.from, *to));
    // Then against this file: the same range may suit a longer one.
    if (range.to > info.frames || range.from + analysis::SampleCount > range.to) {
        const std::string holds = file.Path().string() + " holds " + report::Counted(info.frames, "frame", "frames");
        if (info.frames < analysis::SampleCount)
            throw audio::SoundError(holds + "; a stretch needs " + std::to_string(analysis::SampleCount));
        const std::int64_t end = std::max(range.to, range.from + analysis::SampleCount);
        throw audio::SoundError(holds + "; frames " + std::to_string(range.from) + ".." + std::to_string(end - 1) +
                                " are needed");
    }
    return range;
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
