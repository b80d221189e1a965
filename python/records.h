#pragma once

#include <cstdint>

#include "analysis/stretch_summary.h"
#include "analysis/sweep.h"
#include "analysis/term.h"
#include "report/track_columns.h"

// The rows of the tables, the sweep and a track as NumPy sees them: plain
// structs whose fields carry the CSV columns' names and the types the cells
// are stored in, so that a float cell stays a float and prints the same.
namespace python {

struct TermRecord {
    std::int32_t entry;
    float harmonic;
    double frequencyHz;
    float cos;
    float sin;
    float power;
    double amplitude;
    double phaseDeg;
};

struct SweepRecord {
    std::int32_t n;
    double harmonicOrderRms;
    std::int32_t harmonicOrderMax;
    double amplitudeOrderRms;
    std::int32_t amplitudeOrderMax;
    float amplitudeOrderHarmonic;
};

// An N that no rebuild reaches is 0: every N a rebuild can have is 1..320.
inline constexpr std::int16_t NoCount = 0;

struct TrackRecord {
    std::int64_t start;
    double seconds;
    double rms;
    std::int32_t loudestHarmonic;
    double loudestAmplitude;
    std::int16_t n10PercentHarmonic;
    std::int16_t n10PercentAmplitude;
    std::int16_t n1PercentHarmonic;
    std::int16_t n1PercentAmplitude;
};

TermRecord TermRecordOf(const analysis::Term& term);
SweepRecord SweepRecordOf(const analysis::ErrorSweep& sweep, int n);
TrackRecord TrackRecordOf(const report::TrackRow& row);
// The row back as the CLI prints it; its seconds are made again from start and rate.
report::TrackRow TrackRowOf(const TrackRecord& record, int rate);

}  // namespace python
