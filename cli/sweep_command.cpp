/*
 * Runs the sweep command: one stretch of a file or one wave is loaded and its rebuild errors for
 * every N are written as CSV or JSON. Run parses all options before LoadStretch does any work, so
 * a mistyped option is reported without reading the file. SweepCommand pairs Run with its help
 * text for the command list.
 */
#include "cli/command.h"
#include "cli/signal_options.h"
#include "cli/stretch.h"

namespace cli {

namespace {

int Run(std::span<const std::string> raw)
{
    const Arguments args(raw, SelectionOptionsAnd({{"--format", true}, {"--mute", true}, {"--solo", true}}));
    SelectionRequest request = ParseSelection(args);
    // The switches travel inside the request, so they have to be set before LoadStretch is given
    // it.
    request.switches = ParseSwitches(args);
    const TextFormat format = ParseFormat(args);
    const std::filesystem::path file = InputFile(args);

    const Stretch stretch = LoadStretch(file, request);
    // Only the JSON form says where the samples came from; the CSV holds the sweep alone.
    WriteStandardOutput(format == TextFormat::Json ? report::SweepJson(stretch.origin, stretch.parts->sweep) :
                                                     report::SweepCsv(stretch.parts->sweep));
    return ExitSuccess;
}

}  // namespace

Command SweepCommand()
{
    return {"sweep", "how good the rebuild is for every N = 1..320, in both orders",
            "Usage: harmonics-cli sweep FILE [selection] [switches] [--format csv|json]\n"
            "       harmonics-cli sweep --wave NAME [wave options] [switches] [--format csv|json]\n"
            "\n"
            "Prints, for N = 1..320, the RMS and the largest error of the rebuild from N entries\n"
            "taken by harmonic and by amplitude, and the harmonic that entry N of the amplitude\n"
            "order adds; the rebuilds leave out muted harmonics, and with a solo are the same for\n"
            "every N. The error is always against the source's own 640 samples. CSV columns:\n"
            "  n,harmonic_order_rms,harmonic_order_max,amplitude_order_rms,amplitude_order_max,\n"
            "  amplitude_order_harmonic\n"
            "\n" +
                SelectionHelp() + "\nOptions:\n" + SwitchHelp() + "  --format csv|json  (default csv)\n",
            Run};
}

}  // namespace cli
