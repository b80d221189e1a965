#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "analysis/stretch_summary.h"
#include "audio/sound_file.h"
#include "audio/stretch_reader.h"

// The rows of a track as CSV and JSON, one stretch at a time, so that a long
// file's table can be written as it is computed. Toolkit-free.
namespace cli {

inline constexpr std::string_view TrackCsvHeader =
    "start,seconds,rms,loudest_harmonic,loudest_amplitude,"
    "n_10pct_harmonic,n_10pct_amplitude,n_1pct_harmonic,n_1pct_amplitude";

// One CSV line (with its line end) of the stretch starting at frame start.
void AppendTrackCsvRow(std::string& out, std::int64_t start, int rate, const analysis::StretchSummary& row);

// The JSON document in three parts: the opening with the file's facts and the
// range, each row (the first without a separator), and the closing.
std::string TrackJsonOpening(const std::filesystem::path& path, const audio::SoundInfo& info,
                             const audio::StretchRange& range);
void AppendTrackJsonRow(std::string& out, bool first, std::int64_t start, int rate,
                        const analysis::StretchSummary& row);
std::string_view TrackJsonClosing();

}  // namespace cli
