/*
 * Turns the command line of a looping command into a LoopRequest and, once the stretch is loaded,
 * into what is to be heard and the words for it. ParseLoop checks what can be judged from the
 * arguments alone; CheckPitch needs the sample rate, so a caller runs it after loading and before
 * LoopPartials. A request with a pitch goes through LoopPartials, one without through LoopBlock,
 * and LoopText describes either.
 */
#include "cli/loop_options.h"

#include <charconv>
#include <cmath>

#include "audio/sound_file.h"
#include "cli/command.h"
#include "cli/signal_options.h"
#include "playback/pitched_tone.h"
#include "report/number_text.h"

namespace cli {

std::vector<OptionRule> LoopOptionsAnd(std::initializer_list<OptionRule> extra)
{
    std::vector<OptionRule> options = SelectionOptionsAnd({{"-n", true},
                                                           {"--order", true},
                                                           {"--source", false},
                                                           {"--seconds", true},
                                                           {"--mute", true},
                                                           {"--solo", true},
                                                           {"--pitch", true}});
    options.insert(options.end(), extra.begin(), extra.end());
    return options;
}

namespace {

// A finite number above 0; the upper bound needs the rate (CheckPitch).
double ParsePitch(const std::string& text)
{
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use, so "440Hz" leaves stop at the H and
    // is refused, as is a leading plus sign or space. It does accept "inf" and "nan", which is why
    // isfinite is asked too.
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value))
        throw UsageError("--pitch wants a frequency in Hz, not \"" + text + "\"");
    if (value <= 0.0)
        throw UsageError("--pitch wants a frequency above 0 Hz, not " + text);
    return value;
}

}  // namespace

std::string PitchHelp()
{
    return "  --pitch HZ         the rebuild's harmonics re-timed to this fundamental (above 0, below\n"
           "                     half the rate) at the rate, instead of its 640 samples looped\n";
}

LoopRequest ParseLoop(const Arguments& args)
{
    LoopRequest loop;
    loop.stretch = ParseSelection(args);
    loop.stretch.switches = ParseSwitches(args);
    loop.source = args.Has("--source");
    // -n may be left out only with --source, and n is then 0; an -n given next to --source still
    // goes through ParseN.
    loop.n = loop.source && !args.Has("-n") ? 0 : ParseN(args);
    loop.order = ParseOrder(args);
    loop.secondsText = args.Value("--seconds");
    loop.seconds = loop.secondsText ? ParseSeconds("--seconds", *loop.secondsText, false, MaxLoopSeconds) :
                                      audio::DefaultLoopSeconds;
    loop.file = InputFile(args);
    loop.pitchText = args.Value("--pitch");
    if (loop.pitchText) {
        // Tested before the value is parsed, so --source with --pitch abc reports the clash, not
        // the bad number.
        if (loop.source)
            throw UsageError("--pitch re-times the rebuild's harmonics; --source has none");
        loop.pitch = ParsePitch(*loop.pitchText);
    }
    return loop;
}

void CheckPitch(const LoopRequest& loop, int rate)
{
    if (!loop.pitch)
        return;
    // An empty text from FundamentalProblem means the pitch fits the rate; otherwise it ends the
    // message, after the pitch as typed.
    if (const std::string problem = playback::FundamentalProblem(*loop.pitch, rate); !problem.empty())
        throw UsageError("--pitch " + loop.pitchText.value_or("") + ": " + problem);
}

analysis::Partials LoopPartials(const Stretch& stretch, const LoopRequest& loop)
{
    return analysis::PartialsInUse(stretch.parts->Tables(loop.order), loop.n, stretch.parts->shaping.switches);
}

analysis::SampleBlock LoopBlock(const Stretch& stretch, const LoopRequest& loop)
{
    analysis::SampleBlock block = stretch.parts->source;
    if (!loop.source)
        stretch.parts->sweep.Rebuilt(loop.order, loop.n, block);
    return block;
}

std::string LoopText(const LoopRequest& loop)
{
    if (loop.source)
        return "the source";
    std::string text =
        "the rebuild from N = " + std::to_string(loop.n) + " by " + std::string(analysis::OrderKey(loop.order));
    if (loop.pitch) {
        text += " with a fundamental of ";
        // Written from the parsed number, so 220.0 and 2.2e2 read the same here; CheckPitch quotes
        // the typed text.
        report::AppendShortest(text, *loop.pitch);
        text += " Hz";
    }
    return text;
}

}  // namespace cli
