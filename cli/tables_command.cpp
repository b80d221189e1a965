/*
 * Runs the tables command: it loads one stretch and writes its spectrum tables in the order asked
 * for. As Run goes, the options are parsed first, then the stretch is loaded, and the text is
 * built whole before it is written.
 */
#include "cli/command.h"
#include "cli/stretch.h"

namespace cli {

namespace {

int Run(std::span<const std::string> raw)
{
    const Arguments args(raw, SelectionOptionsAnd({{"--order", true}, {"--format", true}}));
    const SelectionRequest request = ParseSelection(args);
    const analysis::Order order = ParseOrder(args);
    const TextFormat format = ParseFormat(args);
    const std::filesystem::path file = InputFile(args);

    const Stretch stretch = LoadStretch(file, request);
    // The order is not part of the request: it only picks which of the loaded stretch's tables to
    // print.
    const analysis::SpectrumTables& tables = stretch.parts->Tables(order);
    // The CSV gets the rate for its frequency column; the JSON gets the origin and the order,
    // which the CSV rows do not state.
    WriteStandardOutput(format == TextFormat::Json ? report::TablesJson(stretch.origin, order, tables) :
                                                     report::TablesCsv(tables, stretch.Rate()));
    return ExitSuccess;
}

}  // namespace

Command TablesCommand()
{
    return {"tables", "the mean term and harmonics 1..320: coefficients, amplitude, phase",
            "Usage: harmonics-cli tables FILE [selection] [--order ORDER] [--format csv|json]\n"
            "       harmonics-cli tables --wave NAME [wave options] [--order ORDER] [--format csv|json]\n"
            "\n"
            "Prints entries 0..320 of the tables: entry 0 is twice the mean, entries 1..320 the\n"
            "harmonics, in the order asked for. CSV columns:\n"
            "  entry,harmonic,frequency_hz,cos,sin,power,amplitude,phase_deg\n"
            "where each term is amplitude * cos(angle - phase).\n"
            "\n" +
                SelectionHelp() + "\nOptions:\n" + OrderHelp() + "  --format csv|json  (default csv)\n",
            Run};
}

}  // namespace cli
