/*
 * Turns the command line into a request, loads and decomposes the 640 samples, rebuilds them from
 * N entries and prints the result as CSV or JSON. The options and the FILE argument are parsed
 * before LoadStretch, so a malformed command is refused before a sound file is read.
 * RebuildCommand pairs Run with its usage text.
 */
#include "cli/command.h"
#include "cli/signal_options.h"
#include "cli/stretch.h"

namespace cli {

namespace {

int Run(std::span<const std::string> raw)
{
    const Arguments args(
        raw,
        SelectionOptionsAnd({{"-n", true}, {"--order", true}, {"--format", true}, {"--mute", true}, {"--solo", true}}));
    SelectionRequest request = ParseSelection(args);
    // ParseSelection leaves the switches unset, so they are put in before LoadStretch, which hands
    // them to the decomposition and records them in the origin.
    request.switches = ParseSwitches(args);
    const int n = ParseN(args);
    const analysis::Order order = ParseOrder(args);
    const TextFormat format = ParseFormat(args);
    const std::filesystem::path file = InputFile(args);

    const Stretch stretch = LoadStretch(file, request);
    analysis::SampleBlock rebuilt;
    // Rebuilt and Point below get the same order and n, so the JSON describes the very rebuild it
    // carries.
    stretch.parts->sweep.Rebuilt(order, n, rebuilt);
    WriteStandardOutput(format == TextFormat::Json ?
                            report::RebuildJson(stretch.origin, order, n, stretch.parts->sweep.Point(order, n),
                                                stretch.parts->source, rebuilt) :
                            report::RebuildCsv(stretch.parts->source, rebuilt));
    return ExitSuccess;
}

}  // namespace

Command RebuildCommand()
{
    return {"rebuild", "the 640 samples and their rebuild from the mean term and N entries",
            "Usage: harmonics-cli rebuild FILE -n N [selection] [--order ORDER] [switches] [--format csv|json]\n"
            "       harmonics-cli rebuild --wave NAME [wave options] -n N [--order ORDER] [switches] [--format ...]\n"
            "\n"
            "Prints each position 1..640 with its source sample and the rebuild from the mean term\n"
            "and entries 1..N, leaving out muted harmonics (with a solo, from the soloed ones only).\n"
            "CSV columns: position,source,rebuilt\n"
            "\n" +
                SelectionHelp() +
                "\nOptions:\n"
                "  -n N               how many entries to rebuild from, 1..320\n" +
                OrderHelp() + SwitchHelp() + "  --format csv|json  (default csv)\n",
            Run};
}

}  // namespace cli
