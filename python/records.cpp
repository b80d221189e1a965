/*
 * Turns analysis and report results into the flat rows of the Python tables, and a track row back
 * into its report form. A term, a sweep point and a track are each copied field by field; only the
 * track goes both ways, and its optional counts travel as plain integers with NoCount marking an
 * empty one. CountOf and OptionalCount are the two halves of that mapping and must stay inverse.
 */
#include "python/records.h"

namespace python {

namespace {

std::int16_t CountOf(const std::optional<int>& count)
{
    return count ? static_cast<std::int16_t>(*count) : NoCount;
}

std::optional<int> OptionalCount(std::int16_t count)
{
    if (count == NoCount)
        return std::nullopt;
    return count;
}

}  // namespace

TermRecord TermRecordOf(const analysis::Term& term)
{
    return {term.entry, term.harmonic, term.frequencyHz, term.cos, term.sin, term.power, term.amplitude, term.phaseDeg};
}

SweepRecord SweepRecordOf(const analysis::ErrorSweep& sweep, int n)
{
    const analysis::SweepPoint& byHarmonic = sweep.Point(analysis::Order::ByHarmonic, n);
    const analysis::SweepPoint& byAmplitude = sweep.Point(analysis::Order::ByAmplitude, n);
    return {n, byHarmonic.rms, byHarmonic.maxError, byAmplitude.rms, byAmplitude.maxError, byAmplitude.harmonic};
}

TrackRecord TrackRecordOf(const report::TrackRow& row)
{
    const analysis::StretchSummary& s = row.summary;
    // These values fill TrackRecord by position, so their order must follow its fields; the four
    // counts share one type, and a swap would still compile. The cast comes before the division to
    // keep the fraction: start 320 at rate 640 gives 0.5, not 0.
    return {row.start,
            double(row.start) / row.rate,
            s.rms,
            s.loudestHarmonic,
            s.loudestAmplitude,
            CountOf(s.within10Percent[report::ByHarmonicIndex]),
            CountOf(s.within10Percent[report::ByAmplitudeIndex]),
            CountOf(s.within1Percent[report::ByHarmonicIndex]),
            CountOf(s.within1Percent[report::ByAmplitudeIndex])};
}

report::TrackRow TrackRowOf(const TrackRecord& record, int rate)
{
    report::TrackRow row;
    row.start = record.start;
    // The record holds no rate, so the caller has to pass the one the row was made with.
    row.rate = rate;
    analysis::StretchSummary& s = row.summary;
    s.rms = record.rms;
    s.loudestHarmonic = record.loudestHarmonic;
    s.loudestAmplitude = record.loudestAmplitude;
    s.within10Percent[report::ByHarmonicIndex] = OptionalCount(record.n10PercentHarmonic);
    s.within10Percent[report::ByAmplitudeIndex] = OptionalCount(record.n10PercentAmplitude);
    s.within1Percent[report::ByHarmonicIndex] = OptionalCount(record.n1PercentHarmonic);
    s.within1Percent[report::ByAmplitudeIndex] = OptionalCount(record.n1PercentAmplitude);
    return row;
}

}  // namespace python
