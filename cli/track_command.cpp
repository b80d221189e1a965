/*
 * Runs the track command: it summarises every stretch of a range and prints one row for each. Run
 * parses the options, opens the file, resolves the range against it, then lets audio::TrackFile
 * compute the rows while a callback adds each to one string. Nothing reaches standard output until
 * TrackFile has returned, and progress is shown separately meanwhile.
 */
#include "audio/track.h"
#include "cli/command.h"
#include "cli/progress_line.h"
#include "cli/stretch.h"
#include "cli/stretch_range.h"
#include "report/export.h"
#include "report/track_columns.h"

namespace cli {

namespace {

int Run(std::span<const std::string> raw)
{
    const Arguments args(raw, RangeOptionsAnd({{"--threads", true}, {"--format", true}}));
    // Parsing comes before the file is opened, so a usage error is reported even when the file
    // could not be read.
    const RangeRequest request = ParseRange(args);
    const int threads = ParseThreads(args);
    const TextFormat format = ParseFormat(args);
    const std::filesystem::path path = InputFile(args);

    audio::SoundFile file(path);
    // Needs the open file: its rate turns seconds into frames, and its length bounds the range.
    const audio::StretchRange range = ResolveRange(request, file);
    const int rate = file.Info().rate;
    audio::StretchReader check(file, range);  // a wrong channel fails here, before any output

    // Every row is held until the last has been computed: a file that fails
    // part-way leaves standard output empty, and JSON is whole or absent. A
    // row is under 200 bytes, so even hours of stretches fit in memory.
    std::string out =
        format == TextFormat::Json ?
            report::TrackJsonOpening(path, file.Info(), {range.from, range.to, range.hop, range.channel}) :
            report::CsvHeader(report::TrackColumns) + '\n';
    ProgressLine progress(audio::StretchCount(range));
    // The callback appends to `out` without a lock and takes index + 1 as the number of rows done,
    // so it relies on being called one row at a time and in ascending order, whatever the number
    // of threads.
    audio::TrackFile(file, range, threads, [&](std::int64_t index, const analysis::StretchSummary& row) {
        // The row's first frame follows from its index: with from 100 and hop 640, index 2 starts
        // at frame 1380.
        const report::TrackRow cells{audio::StretchStart(range, index), rate, row};
        if (format == TextFormat::Json)
            report::AppendTrackJsonRow(out, cells, index == 0);
        else
            report::AppendTrackCsvRow(out, cells);
        progress.Update(index + 1);
    });
    // Ends the array and the document that the opening began; CSV has no such ending.
    if (format == TextFormat::Json)
        out += report::TrackJsonClosing();
    progress.Clear();  // standard output may be the same terminal
    WriteStandardOutput(out);
    return ExitSuccess;
}

}  // namespace

Command TrackCommand()
{
    return {"track", "a row of figures for every stretch of a file: RMS, loudest harmonic, N for 10 % and 1 %",
            "Usage: harmonics-cli track FILE [range] [--threads K] [--format csv|json]\n"
            "\n"
            "Goes through the file stretch after stretch and prints one row for each: its first\n"
            "frame and time, its RMS (sqrt(sum x^2 / 640), the mean included), the harmonic of\n"
            "1..320 of greatest power (the lowest of equals) with its amplitude, and for each\n"
            "order the smallest N whose rebuild has an RMS error of at most 10 % and 1 % of the\n"
            "stretch's RMS (empty when no N does). CSV columns:\n"
            "  start,seconds,rms,loudest_harmonic,loudest_amplitude,n_10pct_harmonic,\n"
            "  n_10pct_amplitude,n_1pct_harmonic,n_1pct_amplitude\n"
            "The rows are the same for any number of threads, and are printed once all are\n"
            "computed: a file that fails part-way prints none. On a terminal, a progress line\n"
            "with the time left goes to standard error.\n"
            "\n" +
                RangeHelp() +
                "\nOptions:\n"
                "  --threads K        how many stretches to compute at once, 1..64 (default: one\n"
                "                     per core, at most 64)\n"
                "  --format csv|json  (default csv)\n",
            Run};
}

}  // namespace cli
