#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "analysis/sample_block.h"
#include "analysis/selection.h"
#include "analysis/shaping.h"
#include "analysis/spectrum_tables.h"
#include "analysis/sweep.h"
#include "analysis/wave.h"

// The tables, a rebuild and the sweep as CSV and JSON text: what
// harmonics-cli prints, and what harmonics-lab exports. Toolkit-free; the
// columns are those of report/columns.h.
namespace report {

// Entries 0..320, one line each, LF line ends, the header first.
std::string TablesCsv(const analysis::SpectrumTables& tables, int rate);
// Positions 1..640.
std::string RebuildCsv(const analysis::SampleBlock& source, const analysis::SampleBlock& rebuilt);
// N = 1..320, both orders.
std::string SweepCsv(const analysis::ErrorSweep& sweep);

// Where the numbers came from, for the JSON forms.
struct Origin {
    std::filesystem::path path;
    analysis::SoundInfo info;  // of a wave, only the rate
    analysis::Selection selection;
    std::optional<analysis::WaveParameters> wave;  // in place of the file and selection
    std::optional<analysis::Switches> switches;    // recorded where the rebuild follows them
};

// text as UTF-8, each maximal part of a byte sequence that is not UTF-8 replaced
// by U+FFFD (as Unicode recommends): file names are bytes, JSON strings are not.
std::string ValidUtf8(std::string_view text);

std::string TablesJson(const Origin& origin, analysis::Order order, const analysis::SpectrumTables& tables);
std::string RebuildJson(const Origin& origin, analysis::Order order, int n, const analysis::SweepPoint& point,
                        const analysis::SampleBlock& source, const analysis::SampleBlock& rebuilt);
std::string SweepJson(const Origin& origin, const analysis::ErrorSweep& sweep);

// A track as it is computed, a row at a time, so that a long file's table is
// written while it grows: the CSV's header line is CsvHeader(TrackColumns)
// (report/track_columns.h).
struct TrackRow;
void AppendTrackCsvRow(std::string& out, const TrackRow& row);

// The frames a track goes through and the channel it reads.
struct TrackSelection {
    std::int64_t from = 0;
    std::int64_t to = 0;
    std::int64_t hop = 0;
    int channel = 1;  // 1-based, or MixChannel
};
// The JSON document in three parts: the opening with the file's facts and the
// selection, each row (the first without a separator), and the closing.
std::string TrackJsonOpening(const std::filesystem::path& path, const analysis::SoundInfo& info,
                             const TrackSelection& selection);
void AppendTrackJsonRow(std::string& out, const TrackRow& row, bool first);
std::string_view TrackJsonClosing();

}  // namespace report
