#include <algorithm>
#include <cctype>
#include <cstdio>

#include "cli/command.h"
#include "cli/signal_options.h"
#include "cli/stretch.h"

namespace cli {

namespace {

constexpr double DefaultSeconds = 2.0;
constexpr double MaxSeconds = 3600.0;

bool IsSoundName(const std::filesystem::path& out)
{
    std::string ext = out.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".wav" || ext == ".flac";
}

int Run(std::span<const std::string> raw)
{
    const Arguments args(raw, SelectionOptionsAnd({{"-n", true},
                                                   {"--order", true},
                                                   {"--source", false},
                                                   {"--seconds", true},
                                                   {"--out", true},
                                                   {"--mute", true},
                                                   {"--solo", true}}));
    SelectionRequest request = ParseSelection(args);
    request.switches = ParseSwitches(args);
    const bool source = args.Has("--source");
    const int n = source && !args.Has("-n") ? 0 : ParseN(args);
    const analysis::Order order = ParseOrder(args);
    const auto secondsText = args.Value("--seconds");
    const double seconds = secondsText ? ParseSeconds("--seconds", *secondsText, false, MaxSeconds) : DefaultSeconds;
    const std::filesystem::path file = InputFile(args);
    const std::filesystem::path out = OutputFile(args, file);
    if (!IsSoundName(out))
        throw UsageError("--out " + out.string() + ": a sound is written as .wav or .flac");

    const Stretch stretch = LoadStretch(file, request);
    // A length that holds no whole frame would make an empty file.
    if (seconds * stretch.Rate() < 1.0) {
        throw UsageError("--seconds " + secondsText.value_or("") + " is shorter than one frame at " +
                         std::to_string(stretch.Rate()) + " Hz");
    }
    analysis::SampleBlock block = stretch.parts->source;
    if (!source)
        stretch.parts->sweep.Rebuilt(order, n, block);
    audio::WriteLoop(out, block, stretch.Rate(), seconds);

    const std::string what =
        source ? std::string("the source") :
                 "the rebuild from N = " + std::to_string(n) + " by " + std::string(analysis::OrderKey(order));
    std::printf("Wrote %s: %g s of %s of %s, %s, at %d Hz.\n", out.c_str(), seconds, what.c_str(),
                SourceName(stretch.origin).c_str(), SelectionText(stretch.origin).c_str(), stretch.Rate());
    return ExitSuccess;
}

}  // namespace

Command SoundCommand()
{
    return {"sound", "the rebuild (or the source) looped into a .wav or .flac file, to listen to",
            "Usage: harmonics-cli sound FILE -n N [selection] [--order ORDER] [switches] [--source]\n"
            "                           [--seconds S] --out OUT.wav|OUT.flac\n"
            "       harmonics-cli sound --wave NAME [wave options] -n N ... --out OUT.wav|OUT.flac\n"
            "\n"
            "Writes the rebuild from N entries, or with --source the 640 source samples, repeated\n"
            "for S seconds at the file's rate (a wave's --rate), as mono 16-bit. OUT is written in\n"
            "full or not at all.\n"
            "\n" +
                SelectionHelp() +
                "\nOptions:\n"
                "  -n N               how many entries to rebuild from, 1..320 (not needed with --source)\n" +
                OrderHelp() + SwitchHelp() +
                "  --source           the source stretch instead of the rebuild\n"
                "  --seconds S        how long, at least one frame and at most 3600 (default 2)\n"
                "  --out OUT          where to write: .wav or .flac\n",
            Run};
}

}  // namespace cli
