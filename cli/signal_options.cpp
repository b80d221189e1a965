/*
 * Parses the options for built-in waves and for muted or soloed harmonics, and turns the results
 * back into text for messages and titles. A command lists the accepted options with WaveOptions
 * and SwitchOptions, builds an Arguments from them, then calls ParseWave and ParseSwitches on it.
 * Bad input ends in a UsageError, so a returned value has passed its checks. The functions share
 * no mutable state; the constant Parameters table ties an option to the waves that use it.
 */
#include "cli/signal_options.h"

#include <charconv>
#include <cmath>

#include "cli/command.h"
#include "report/number_text.h"

namespace cli {

namespace {

// Pairs a wave option with the test that says whether a shape uses it.
struct Parameter {
    const char* option;
    bool (*uses)(analysis::WaveShape);
    const char* which;  // the waves that take it, for the message
};

// --amplitude has no row because every wave takes it. A new option that suits only some waves
// needs a row here, and an entry in WaveOptions and in the list ParseWave checks when --wave is
// absent.
const Parameter Parameters[] = {
    {"--cycles", analysis::UsesCycles, "every wave but noise"},
    {"--phase", analysis::UsesPhase, "every wave but noise"},
    {"--duty", analysis::UsesDuty, "square only"},
    {"--seed", analysis::UsesSeed, "noise only"},
};

// The text after "wants" in the message comes from what. The whole of text must be one number:
// "4x" stops before the end and is refused, and from_chars takes neither a leading space nor a
// plus sign.
double ParseReal(std::string_view option, const std::string& text, const char* what)
{
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars reads "inf" and "nan" without an error, so isfinite has to turn them away.
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value))
        throw UsageError(std::string(option) + " wants " + what + ", not \"" + text + "\"");
    return value;
}

std::string WaveNames()
{
    std::string names;
    for (analysis::WaveShape shape : analysis::AllWaveShapes) {
        if (!names.empty())
            names += ", ";
        names += analysis::WaveName(shape);
    }
    return names;
}

// One number of a harmonic list, 0..320.
int ParseHarmonic(std::string_view option, std::string_view text, std::string_view item)
{
    int value = -1;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || value < 0 || value > analysis::HighestHarmonic) {
        // text may be just one end of a range, so the message quotes the whole item: 1-400 is
        // named rather than 400.
        throw UsageError(std::string(option) + " names harmonics 0..320 as H, A-B or A-B/STEP; \"" + std::string(item) +
                         "\" is not one");
    }
    return value;
}

}  // namespace

std::vector<OptionRule> WaveOptions()
{
    return {{"--wave", true},  {"--cycles", true}, {"--amplitude", true},
            {"--phase", true}, {"--duty", true},   {"--seed", true}};
}

std::vector<OptionRule> SwitchOptions()
{
    return {{"--mute", true}, {"--solo", true}};
}

std::optional<analysis::WaveParameters> ParseWave(const Arguments& args)
{
    const auto name = args.Value("--wave");
    if (!name) {
        for (const char* option : {"--cycles", "--amplitude", "--phase", "--duty", "--seed"}) {
            if (args.Has(option))
                throw UsageError(std::string(option) + " goes with --wave");
        }
        return std::nullopt;
    }
    const auto shape = analysis::WaveShapeNamed(*name);
    if (!shape)
        throw UsageError("--wave is one of " + WaveNames() + ", not \"" + *name + "\"");
    // Presence is checked before values are parsed, so --duty 7 with a sine is refused for the
    // wave, not for the range.
    for (const Parameter& p : Parameters) {
        if (args.Has(p.option) && !p.uses(*shape))
            throw UsageError(std::string(p.option) + " does not shape a " + *name + " wave; it is for " + p.which);
    }

    analysis::WaveParameters wave;
    wave.shape = *shape;
    if (const auto cycles = args.Value("--cycles")) {
        wave.cycles = ParseReal("--cycles", *cycles, "a number of cycles");
        if (!(wave.cycles > 0.0 && wave.cycles <= analysis::MaxCycles))
            throw UsageError("--cycles wants a number above 0 and at most 320, not " + *cycles);
    }
    if (const auto amplitude = args.Value("--amplitude"))
        wave.amplitude = static_cast<int>(
            ParseInteger("--amplitude", *amplitude, analysis::MinWaveAmplitude, analysis::MaxWaveAmplitude));
    if (const auto phase = args.Value("--phase"))
        wave.phaseDeg = ParseReal("--phase", *phase, "a finite number of degrees");
    if (const auto duty = args.Value("--duty")) {
        wave.duty = ParseReal("--duty", *duty, "a number above 0 and below 1");
        // Both ends are excluded: at 0 or 1 the square would never change level.
        if (!(wave.duty > 0.0 && wave.duty < 1.0))
            throw UsageError("--duty wants a number above 0 and below 1, not " + *duty);
    }
    if (const auto seed = args.Value("--seed"))
        wave.seed = ParseInteger("--seed", *seed, 0, analysis::MaxSeed);
    analysis::CheckWave(wave);  // every range is checked above; this keeps the two in step
    return wave;
}

std::bitset<analysis::HarmonicCount> ParseHarmonicList(std::string_view option, const std::string& text)
{
    std::bitset<analysis::HarmonicCount> harmonics;
    std::string_view rest = text;
    // The body runs once even for an empty text, so "" reaches ParseHarmonic as an empty item and
    // is refused. An empty item inside, as in "1,,2", fails the same way.
    do {
        const std::size_t comma = rest.find(',');
        const std::string_view item = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        // After "1," rest is empty and the loop would end as if the list were complete, so the
        // trailing comma has to be caught here.
        if (comma != std::string_view::npos && rest.empty())
            throw UsageError(std::string(option) + " ends in a comma: \"" + text + "\"");

        // A harmonic has no sign, so the first dash separates the ends of a range: "-5" has an
        // empty first end and is refused.
        const std::size_t dash = item.find('-');
        if (dash == std::string_view::npos) {
            harmonics.set(static_cast<std::size_t>(ParseHarmonic(option, item, item)));
            continue;
        }
        const std::size_t slash = item.find('/', dash);
        const int first = ParseHarmonic(option, item.substr(0, dash), item);
        // For "1-319/2" dash is 1 and slash is 5, so this takes 3 characters, "319". Without a
        // slash the count is huge and substr stops at the item's end.
        const int last = ParseHarmonic(option, item.substr(dash + 1, slash - dash - 1), item);
        int step = 1;
        if (slash != std::string_view::npos) {
            const std::string_view stepText = item.substr(slash + 1);
            const char* end = stepText.data() + stepText.size();
            const auto [stop, error] = std::from_chars(stepText.data(), end, step);
            if (stepText.empty() || error != std::errc() || stop != end || step < 1)
                throw UsageError(std::string(option) + ": the step of \"" + std::string(item) +
                                 "\" wants a whole number from 1");
        }
        if (first > last)
            throw UsageError(std::string(option) + ": \"" + std::string(item) + "\" runs backwards");
        // A step past the end takes the first alone; stepping by it would overflow.
        for (int h = first; h <= last; h = last - h < step ? last + 1 : h + step)
            harmonics.set(static_cast<std::size_t>(h));
    } while (!rest.empty());
    return harmonics;
}

analysis::Switches ParseSwitches(const Arguments& args)
{
    analysis::Switches switches;
    if (const auto muted = args.Value("--mute"))
        switches.muted = ParseHarmonicList("--mute", *muted);
    if (const auto soloed = args.Value("--solo"))
        switches.soloed = ParseHarmonicList("--solo", *soloed);
    return switches;
}

std::string WaveTitle(const analysis::WaveParameters& wave)
{
    return std::string(analysis::WaveName(wave.shape)) + " wave";
}

std::string WaveText(const analysis::WaveParameters& wave, WaveDetail detail)
{
    std::string text;
    const auto add = [&text](const char* name) {
        if (!text.empty())
            text += ", ";
        text += name;
    };
    if (analysis::UsesCycles(wave.shape)) {
        add("cycles ");
        report::AppendShortest(text, wave.cycles);
    }
    if (detail == WaveDetail::Full) {
        add("amplitude ");
        text += std::to_string(wave.amplitude);
    }
    if (analysis::UsesPhase(wave.shape) && (detail == WaveDetail::Full || wave.phaseDeg != 0.0)) {
        add("phase ");
        report::AppendShortest(text, wave.phaseDeg);
        text += "\u00b0";
    }
    if (analysis::UsesDuty(wave.shape)) {
        add("duty ");
        report::AppendShortest(text, wave.duty);
    }
    if (analysis::UsesSeed(wave.shape)) {
        add("seed ");
        text += std::to_string(wave.seed);
    }
    return text;
}

std::string SwitchesText(const analysis::Switches& switches)
{
    // Starts with a comma so that it can be appended straight to another text; empty sets add
    // nothing. Soloing "0,1-319/2" counts 161: the mean term and 160 odd harmonics.
    std::string text;
    if (switches.muted.any())
        text += ", " + std::to_string(switches.muted.count()) + " muted";
    if (switches.soloed.any())
        text += ", " + std::to_string(switches.soloed.count()) + " soloed";
    return text;
}

std::string HarmonicListText(const std::bitset<analysis::HarmonicCount>& harmonics)
{
    // ParseHarmonicList reads the result back to the same set, except for an empty set, whose
    // empty text it refuses.
    std::string text;
    for (int h = 0; h <= analysis::HighestHarmonic; ++h) {
        if (!harmonics[static_cast<std::size_t>(h)])
            continue;
        int last = h;
        // last stops at HighestHarmonic, so the test of last + 1 does not look past the final
        // harmonic.
        while (last < analysis::HighestHarmonic && harmonics[static_cast<std::size_t>(last) + 1])
            ++last;
        if (!text.empty())
            text += ',';
        text += std::to_string(h);
        if (last > h)
            text += '-' + std::to_string(last);
        // The run is written, so h moves to its end and the loop's ++h continues after it; without
        // this, 1-3 would be followed by 2-3 and 3.
        h = last;
    }
    return text;
}

std::string WaveHelp()
{
    // The defaults and ranges are typed here by hand, while the parsing uses constants and the
    // defaults of WaveParameters, so change them together.
    return "Or a built-in wave in place of FILE (a FILE and --wave together are refused):\n"
           "  --wave NAME        sine, cosine, square, sawtooth, triangle or noise\n"
           "  --cycles C         periods over the 640 samples, above 0 and at most 320 (default 4);\n"
           "                     every wave but noise\n"
           "  --amplitude A      the peak, 1..32767 (default 16000); every wave\n"
           "  --phase DEG        added to each period, degrees, any finite number (default 0);\n"
           "                     every wave but noise\n"
           "  --duty D           the part of each period at +A, above 0 and below 1 (default 0.5);\n"
           "                     square only\n"
           "  --seed S           the std::mt19937 seed, 0..4294967295 (default 1); noise only\n"
           "  --rate HZ          the rate for frequencies and sound (default 44100)\n"
           "A parameter the wave does not use is refused, as is one out of its range.\n";
}

std::string SwitchHelp()
{
    return "  --mute LIST        leave these harmonics out of the rebuild (0 is the mean term)\n"
           "  --solo LIST        rebuild from these harmonics only, whatever N is; a muted one stays out\n"
           "                     LIST: comma-separated H, A-B or A-B/STEP, e.g. 0,1-319/2 for the mean\n"
           "                     term and the odd harmonics\n";
}

}  // namespace cli
