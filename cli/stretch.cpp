/*
 * Turns the options shared by the subcommands into a SelectionRequest, then loads the 640 samples
 * it names and takes them apart. ParseSelection settles on one of three exclusive sources, a wave,
 * the classic samples or a stretch of a file, and LoadStretch follows that choice. The Stretch it
 * returns carries an Origin, from which the text functions later describe the source.
 * ParseSelection does not read the switches, so a command that takes them sets request.switches
 * before it calls LoadStretch.
 */
#include "cli/stretch.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>

#include "analysis/constants.h"
#include "cli/command.h"
#include "cli/signal_options.h"
#include "files/atomic_file.h"

namespace cli {

namespace {

// This and MaxRate fit an int, which the casts in ParseSelection rely on.
constexpr std::int64_t MaxChannel = 1 << 20;
constexpr std::int64_t MaxRate = 10'000'000;
constexpr double MaxAtSeconds = 1e9;

}  // namespace

std::vector<OptionRule> SelectionOptionsAnd(std::initializer_list<OptionRule> extra)
{
    // The flag says whether the option takes a value; --classic is a bare switch and takes none.
    std::vector<OptionRule> options{
        {"--start", true}, {"--at", true}, {"--channel", true}, {"--classic", false}, {"--rate", true},
    };
    const std::vector<OptionRule> wave = WaveOptions();
    options.insert(options.end(), wave.begin(), wave.end());
    options.insert(options.end(), extra.begin(), extra.end());
    return options;
}

SelectionRequest ParseSelection(const Arguments& args)
{
    SelectionRequest request;
    audio::Selection& selection = request.selection;
    request.wave = ParseWave(args);
    if (request.wave) {
        for (const char* other : {"--start", "--at", "--channel", "--classic"}) {
            if (args.Has(other))
                throw UsageError(std::string("--wave makes its own samples; it cannot go with ") + other);
        }
        request.waveRate = DefaultWaveRate;
        if (const auto rate = args.Value("--rate"))
            request.waveRate = static_cast<int>(ParseInteger("--rate", *rate, 1, MaxRate));
        return request;
    }
    if (args.Has("--classic")) {
        for (const char* other : {"--start", "--at", "--channel"}) {
            if (args.Has(other))
                throw UsageError(std::string("--classic takes fixed samples; it cannot go with ") + other);
        }
        selection.classic = true;
        if (const auto rate = args.Value("--rate"))
            selection.classicRate = static_cast<int>(ParseInteger("--rate", *rate, 1, MaxRate));
        return request;
    }
    // Both sources that accept a rate have returned by now, so one given here has nothing to set.
    if (args.Has("--rate"))
        throw UsageError("--rate goes with --classic or --wave; other files give their own rate");
    if (args.Has("--start") && args.Has("--at"))
        throw UsageError("--start and --at both say where the stretch begins; give one of them");
    if (const auto start = args.Value("--start"))
        selection.start = ParseInteger("--start", *start, 0, std::numeric_limits<std::int64_t>::max());
    if (const auto at = args.Value("--at"))
        request.atSeconds = ParseSeconds("--at", *at, true, MaxAtSeconds);
    // Channels count from 1; the word mix selects MixChannel instead.
    if (const auto channel = args.Value("--channel")) {
        selection.channel = *channel == "mix" ? audio::MixChannel :
                                                static_cast<int>(ParseInteger("--channel", *channel, 1, MaxChannel));
    }
    return request;
}

analysis::Order ParseOrder(const Arguments& args)
{
    const auto order = args.Value("--order");
    if (!order)
        return analysis::Order::ByHarmonic;
    if (const auto known = analysis::OrderOfKey(*order))
        return *known;
    throw UsageError("--order is " + std::string(analysis::OrderKey(analysis::Order::ByHarmonic)) + " or " +
                     std::string(analysis::OrderKey(analysis::Order::ByAmplitude)) + ", not \"" + *order + "\"");
}

int ParseN(const Arguments& args)
{
    const auto n = args.Value("-n");
    if (!n)
        throw UsageError("-n N is needed: how many sinusoids to rebuild from (1.." +
                         std::to_string(analysis::HighestHarmonic) + ")");
    return static_cast<int>(ParseInteger("-n", *n, 1, analysis::HighestHarmonic));
}

TextFormat ParseFormat(const Arguments& args)
{
    const auto format = args.Value("--format");
    if (!format || *format == "csv")
        return TextFormat::Csv;
    if (*format == "json")
        return TextFormat::Json;
    throw UsageError("--format is csv or json, not \"" + *format + "\"");
}

std::filesystem::path InputFile(const Arguments& args)
{
    const auto& positionals = args.Positionals();
    // A wave needs no file, so the empty path stands for none; LoadStretch does not look at its
    // file argument in that case.
    if (args.Has("--wave")) {
        if (!positionals.empty())
            throw UsageError("a FILE and --wave together: give one of them, not \"" + positionals.front() + "\" too");
        return {};
    }
    if (positionals.empty())
        throw UsageError("which sound file? FILE is missing");
    if (positionals.size() > 1)
        throw UsageError("one sound file at a time; \"" + positionals[1] + "\" is one too many");
    return positionals.front();
}

std::filesystem::path OutputFile(const Arguments& args, const std::filesystem::path& input)
{
    const auto out = args.Value("--out");
    if (!out || out->empty())
        throw UsageError("--out FILE is needed: where to write");
    std::error_code error;
    // equivalent compares the files themselves, so another spelling or a link to the input is
    // caught. For an output that does not exist yet, or the empty input path of a wave, it returns
    // false and the error is ignored.
    if (std::filesystem::equivalent(*out, input, error))
        throw UsageError("--out " + *out + " is the input file; it would be overwritten");
    return *out;
}

Stretch LoadStretch(const std::filesystem::path& file, const SelectionRequest& request)
{
    Stretch stretch;
    analysis::Shaping shaping;
    if (request.switches)
        shaping.switches = *request.switches;
    // Kept optional, so the origin can tell a command without switches from one where none were
    // given.
    stretch.origin.switches = request.switches;
    stretch.parts = std::make_shared<analysis::Decomposition>();
    if (request.wave) {
        stretch.origin.wave = request.wave;
        // No file supplies a rate here, so Rate() gets the one from the request.
        stretch.origin.info.rate = request.waveRate;
        analysis::Decompose(analysis::MakeWave(*request.wave), shaping, *stretch.parts);
        return stretch;
    }
    stretch.origin.path = file;
    stretch.origin.selection = request.selection;
    if (request.atSeconds) {
        // frame = round(seconds * rate), which needs the file's rate first.
        const int rate = audio::SoundFile(file).Info().rate;
        // 0.5 s at 44100 Hz is frame 22050. The start goes into the origin's selection, so both
        // the read below and the later text use the resolved frame, while request stays as it was.
        stretch.origin.selection.start = std::llround(*request.atSeconds * rate);
    }
    // The info passed by pointer is where Rate() finds the file's rate afterwards.
    const analysis::SampleBlock source = audio::ReadSelection(file, stretch.origin.selection, &stretch.origin.info);
    analysis::Decompose(source, shaping, *stretch.parts);
    return stretch;
}

namespace {

std::string StretchText(const report::Origin& origin)
{
    if (origin.wave)
        return WaveText(*origin.wave);
    const audio::Selection& selection = origin.selection;
    if (selection.classic)
        return "the classic samples at " + std::to_string(selection.classicRate) + " Hz";
    // The last frame is inclusive: a start of 22050 gives 22050..22689.
    std::string text = "frames " + std::to_string(selection.start) + ".." +
                       std::to_string(selection.start + analysis::SampleCount - 1) + " of ";
    if (selection.channel == audio::MixChannel)
        return text + "the mix";
    return text + "channel " + std::to_string(selection.channel);
}

}  // namespace

std::string SelectionText(const report::Origin& origin)
{
    return StretchText(origin) + (origin.switches ? SwitchesText(*origin.switches) : std::string());
}

std::string SourceName(const report::Origin& origin)
{
    return origin.wave ? WaveTitle(*origin.wave) : origin.path.filename().string();
}

void WriteStandardOutput(const std::string& text)
{
    // fwrite may just fill a buffer, so the flush is needed to see a failure such as a full disk.
    // Empty text writes 0 of 0 bytes and passes.
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
        throw FileError("cannot write standard output: " + files::CauseOf(errno));
}

}  // namespace cli
