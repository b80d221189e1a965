/*
 * Turns the stretches of a sound file into one summary each, or into a spectrogram grid with a
 * bounded number of columns. CheckedRange settles the range a caller asks for; TrackFile and
 * ComputeSpectrogram each put a StretchReader over a range and pass it to RunStretches with a
 * factory for the per-block work and a take callback. Workers write only to tables of their own,
 * and results reach the caller or the grid through take. The grid's column bookkeeping relies on
 * take being called in rising index order.
 */
#include "audio/track.h"

#include <algorithm>
#include <memory>
#include <string>
#include <thread>

#include "analysis/decomposition.h"
#include "analysis/harmonic_analysis.h"
#include "audio/stretch_pipeline.h"
#include "report/number_text.h"

namespace audio {

namespace {

using analysis::HighestHarmonic;
using Amplitudes = std::array<double, HighestHarmonic>;

// floor(c S / C) without overflow.
std::int64_t FirstStretchOf(std::int64_t column, std::int64_t stretches, std::int64_t columns)
{
    // Multiplying before dividing keeps the floor exact. With 10 stretches in 4 columns the
    // columns start at 0, 2, 5 and 7, and column 4 gives 10, one past the last stretch.
    return static_cast<std::int64_t>(static_cast<unsigned __int128>(column) *
                                     static_cast<unsigned __int128>(stretches) /
                                     static_cast<unsigned __int128>(columns));
}

}  // namespace

int DefaultThreadCount()
{
    // hardware_concurrency may return 0 when the count is unknown; the clamp makes that 1.
    return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, MaxThreadCount);
}

StretchRange CheckedRange(const SoundFile& file, std::int64_t from, std::optional<std::int64_t> to, std::int64_t hop,
                          int channel)
{
    const SoundInfo& info = file.Info();
    // Without a given end the range runs to the file's end, and the EmptyRangeError test is passed
    // over: a file too short is then a SoundError.
    const StretchRange range{from, to.value_or(info.frames), hop, channel};
    // The range in itself first: one that holds no stretch is wrong for every file.
    if (to && *to < from + analysis::SampleCount)
        throw EmptyRangeError(report::NoStretchText(from, *to));
    // Then against this file: the same range may suit a longer one.
    if (range.to > info.frames || range.from + analysis::SampleCount > range.to) {
        const std::string holds = file.Path().string() + " holds " + report::Counted(info.frames, "frame", "frames");
        if (info.frames < analysis::SampleCount)
            throw SoundError(holds + "; a stretch needs " + std::to_string(analysis::SampleCount));
        // Names the frames really needed: from 500 in a file of 1000 frames, with no end given,
        // reports 500..1139.
        const std::int64_t end = std::max(range.to, range.from + analysis::SampleCount);
        throw SoundError(holds + "; frames " + std::to_string(range.from) + ".." + std::to_string(end - 1) +
                         " are needed");
    }
    // A negative from or a hop below 1 gets through here; the StretchReader constructor throws for
    // it.
    return range;
}

void TrackFile(SoundFile& file, const StretchRange& range, int threads,
               const std::function<void(std::int64_t index, const analysis::StretchSummary&)>& take)
{
    StretchReader reader(file, range);
    // Each call makes new tables. Copies of one worker share them through the pointer, so they
    // must not run at the same time.
    const auto makeWorker = [] {
        // About 1 MB each: on the heap, one per thread, reused for every stretch.
        return [parts = std::make_shared<analysis::Decomposition>()](const analysis::SampleBlock& block) {
            analysis::Decompose(block, *parts);
            return analysis::Summarize(*parts);
        };
    };
    RunStretches<analysis::StretchSummary>(reader, threads, makeWorker, take);
}

SpectrogramGrid ComputeSpectrogram(SoundFile& file, const StretchRange& range, int maxColumns, int threads,
                                   const std::function<void(std::int64_t done, std::int64_t total)>& progress)
{
    StretchReader reader(file, range);
    SpectrogramGrid grid;
    grid.stretches = reader.Count();
    // Must come before the columns are set: no stretches would mean no columns, and FirstStretchOf
    // would divide by zero.
    if (grid.stretches == 0)
        throw SoundError(file.Path().string() + ": frames " + std::to_string(range.from) + ".." +
                         std::to_string(range.to - 1) + " hold no stretch of " + std::to_string(analysis::SampleCount) +
                         " frames");
    // Never more columns than stretches, so that no column stays empty: 1920 asked for 100
    // stretches gives 100.
    grid.columns = static_cast<int>(std::min<std::int64_t>(std::max(maxColumns, 1), grid.stretches));
    grid.amplitudes.assign(static_cast<std::size_t>(grid.columns) * HighestHarmonic, 0.0);
    grid.first = range.from;
    grid.hop = range.hop;

    const auto makeWorker = [] {
        return [tables = std::make_shared<analysis::SpectrumTables>()](const analysis::SampleBlock& block) {
            analysis::AnalyzeHarmonics(block, *tables);
            // Returned by value, so the tables can take the next block while this result waits for
            // its turn.
            Amplitudes amplitudes;
            analysis::HarmonicAmplitudes(*tables, amplitudes);
            return amplitudes;
        };
    };
    int column = 0;
    std::int64_t nextColumnAt = FirstStretchOf(1, grid.stretches, grid.columns);
    const auto take = [&](std::int64_t index, const Amplitudes& amplitudes) {
        // In the last column nextColumnAt equals the number of stretches, which no index reaches,
        // so column stays inside the grid.
        while (index >= nextColumnAt) {
            ++column;
            nextColumnAt = FirstStretchOf(column + 1, grid.stretches, grid.columns);
        }
        double* cells = grid.amplitudes.data() + static_cast<std::size_t>(column) * HighestHarmonic;
        for (int h = 0; h < HighestHarmonic; ++h)
            cells[h] = std::max(cells[h], amplitudes[static_cast<std::size_t>(h)]);
        if (progress)
            progress(index + 1, grid.stretches);
    };
    RunStretches<Amplitudes>(reader, threads, makeWorker, take);
    return grid;
}

}  // namespace audio
