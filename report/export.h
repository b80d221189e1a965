#pragma once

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

}  // namespace report
