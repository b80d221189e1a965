#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "analysis/stretch_summary.h"
#include "report/columns.h"

// The columns of a track of a file, one row a stretch, as report/columns.h
// gives those of the other tables.
namespace report {

// One stretch of a track: its first frame, the file's rate, and what it is made of.
struct TrackRow {
    std::int64_t start = 0;
    int rate = 0;
    analysis::StretchSummary summary;
};

inline constexpr std::size_t ByHarmonicIndex = 0;  // the orders' places in a StretchSummary
inline constexpr std::size_t ByAmplitudeIndex = 1;

inline constexpr std::array<Column<TrackRow>, 9> TrackColumns{{
    {"start", [](const TrackRow& r) { return IntegerCell(r.start); }},
    {"seconds", [](const TrackRow& r) { return FiniteCell(double(r.start) / r.rate); }},
    {"rms", [](const TrackRow& r) { return DoubleCell(r.summary.rms); }},
    {"loudest_harmonic", [](const TrackRow& r) { return IntegerCell(r.summary.loudestHarmonic); }},
    {"loudest_amplitude", [](const TrackRow& r) { return DoubleCell(r.summary.loudestAmplitude); }},
    {"n_10pct_harmonic", [](const TrackRow& r) { return CountCell(r.summary.within10Percent[ByHarmonicIndex]); }},
    {"n_10pct_amplitude", [](const TrackRow& r) { return CountCell(r.summary.within10Percent[ByAmplitudeIndex]); }},
    {"n_1pct_harmonic", [](const TrackRow& r) { return CountCell(r.summary.within1Percent[ByHarmonicIndex]); }},
    {"n_1pct_amplitude", [](const TrackRow& r) { return CountCell(r.summary.within1Percent[ByAmplitudeIndex]); }},
}};

}  // namespace report
