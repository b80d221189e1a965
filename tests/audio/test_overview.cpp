/*
 * Checks the two scans over a sound file, the min/max envelope per column and the search for the
 * loudest stretch, against plain versions that work on samples held in memory. A fixture writes a
 * three-channel WAV file and keeps the interleaved values, from which ValuesOf derives one channel
 * or the mix for the expected result. Chunk sizes are chosen so that chunk edges fall inside
 * columns and stretches, since the result must not depend on them. Other tests cover files shorter
 * than the column count, stopping by callback or flag, refused arguments, and a FLAC file that can
 * be read only in part.
 */
#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/overview.h"
#include "tests/support/fixtures.h"

namespace {

using analysis::EnvelopeColumn;
using analysis::SampleCount;
using audio::MixChannel;
using audio::ScanControl;
using audio::SoundFile;
using fixtures::TempDir;

constexpr int Channels = 3;

// The plain way: every frame's value, the mix as a rounded floating-point mean.
std::vector<std::int16_t> ValuesOf(const std::vector<std::int16_t>& interleaved, int channel)
{
    std::vector<std::int16_t> values(interleaved.size() / Channels);
    for (std::size_t f = 0; f < values.size(); ++f) {
        if (channel != MixChannel) {
            // Channels count from 1, the interleaved values from 0.
            values[f] = interleaved[f * Channels + static_cast<std::size_t>(channel - 1)];
            continue;
        }
        double sum = 0;
        for (int c = 0; c < Channels; ++c)
            sum += interleaved[f * Channels + static_cast<std::size_t>(c)];
        // With three channels the mean ends in 0, 1/3 or 2/3, so no tie arises and the rounding
        // rule for halves plays no part. In an odd burst frame, 30000, 30001 and 30002 give 30001.
        values[f] = static_cast<std::int16_t>(std::nearbyint(sum / Channels));
    }
    return values;
}

std::vector<EnvelopeColumn> PlainEnvelope(const std::vector<std::int16_t>& values, int columns)
{
    const auto frames = static_cast<std::int64_t>(values.size());
    std::vector<EnvelopeColumn> envelope(static_cast<std::size_t>(columns));
    for (int c = 0; c < columns; ++c) {
        // Multiplying before dividing, in 64 bits, makes columns meet without gap or overlap when
        // there are enough frames. For 10007 frames in 7 columns, column 0 is frames 0..1428 and
        // column 1 starts at 1429.
        const std::int64_t first = c * frames / columns;
        // With more columns than frames a stretch can come out empty, so it is widened to one
        // frame. For 3 frames in 8 columns, column 1 runs from 3/8 = 0 to 6/8 = 0 and becomes
        // frame 0.
        const std::int64_t end = std::max((c + 1) * frames / columns, first + 1);
        const auto [lo, hi] = std::minmax_element(values.begin() + first, values.begin() + end);
        envelope[static_cast<std::size_t>(c)] = {*lo, *hi};
    }
    return envelope;
}

// The envelope of a file of which only frames 0..read-1 could be read: the
// extremes of the frames read in each column, zero where none was.
std::vector<EnvelopeColumn> PlainPartEnvelope(const std::vector<std::int16_t>& values, int columns, std::int64_t read)
{
    const auto frames = static_cast<std::int64_t>(values.size());
    std::vector<EnvelopeColumn> envelope(static_cast<std::size_t>(columns));
    for (int c = 0; c < columns; ++c) {
        const std::int64_t first = c * frames / columns;
        // Widened first, then cut at the last frame read; the other way round, a column past the
        // cut would get a frame that was never read.
        const std::int64_t end = std::min(std::max((c + 1) * frames / columns, first + 1), read);
        if (first >= end)
            continue;
        const auto [lo, hi] = std::minmax_element(values.begin() + first, values.begin() + end);
        envelope[static_cast<std::size_t>(c)] = {*lo, *hi};
    }
    return envelope;
}

std::int64_t PlainLoudest(const std::vector<std::int16_t>& values)
{
    // Starting below zero lets the first stretch win even in silence, where its sum is 0.
    std::int64_t best = -1, bestStart = 0;
    // Written as a sum because values.size() - SampleCount would wrap around for fewer values than
    // one stretch. In that case the loop does not run and 0 is returned.
    for (std::size_t s = 0; s + SampleCount <= values.size(); ++s) {
        std::int64_t sum = 0;
        for (std::size_t i = s; i < s + SampleCount; ++i)
            sum += std::int64_t{values[i]} * values[i];
        // Strictly greater, so a later stretch of equal loudness does not replace the earlier one.
        if (sum > best) {
            best = sum;
            bestStart = static_cast<std::int64_t>(s);
        }
    }
    return bestStart;
}

class Overview : public ::testing::Test {
protected:
    // Quiet noise with two equally loud bursts: the earlier one must win.
    void SetUp() override
    {
        interleaved_ = fixtures::MixedValues(static_cast<std::size_t>(Frames) * Channels, 5);
        // Brings the noise into -512..511, far below the bursts.
        for (auto& v : interleaved_)
            v = static_cast<std::int16_t>(v / 64);
        // One burst starts on an odd frame and the other on an even one, but each holds 320 odd
        // and 320 even frames, so their sums of squares are equal in each channel and in the mix.
        // The channel number added to each value keeps the channels apart, so reading the wrong
        // one shows.
        for (std::int64_t burst : {BurstA, BurstB})
            for (std::int64_t f = burst; f < burst + SampleCount; ++f)
                for (int c = 0; c < Channels; ++c)
                    interleaved_[static_cast<std::size_t>(f * Channels + c)] = (f % 2 ? 30000 : -30001) + c;
        fixtures::WriteShorts(dir_ / "long.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, Channels, 8000, interleaved_);
    }

    // Not a multiple of the chunk sizes used below, nor of 7 or 640, so last chunks are short and
    // column widths uneven.
    static constexpr std::int64_t Frames = 10007;
    static constexpr std::int64_t BurstA = 3001;
    static constexpr std::int64_t BurstB = 7000;
    TempDir dir_;
    std::vector<std::int16_t> interleaved_;
};

TEST_F(Overview, EnvelopeIsTheExtremesOfEachStretch)
{
    SoundFile file(dir_ / "long.wav");
    ScanControl control;
    control.chunkFrames = 999;  // chunks that cut through columns
    for (int channel : {1, 3, MixChannel})
        for (int columns : {1, 7, 640, static_cast<int>(Frames), 20000}) {
            const auto envelope = audio::ComputeEnvelope(file, channel, columns, control);
            ASSERT_TRUE(envelope);
            EXPECT_TRUE(envelope->Whole());
            EXPECT_EQ(envelope->readFrames, Frames);
            EXPECT_EQ(envelope->columns, PlainEnvelope(ValuesOf(interleaved_, channel), columns))
                << "channel " << channel << ", " << columns << " columns";
        }
}

// Fewer frames than columns: each column holds the one frame under it, so
// every frame is shown and neighbouring columns repeat it; none is empty.
struct ShortFileCase {
    const char* name;
    std::vector<std::int16_t> values;  // mono
    int columns;
    std::vector<std::int16_t> shown;  // each column's frame
};

class ShortFileEnvelope : public ::testing::TestWithParam<ShortFileCase> {};

TEST_P(ShortFileEnvelope, RepeatsEachFrameOverItsColumns)
{
    const ShortFileCase& c = GetParam();
    TempDir dir;
    fixtures::WriteShorts(dir / "short.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, c.values);
    SoundFile file(dir / "short.wav");
    const auto envelope = audio::ComputeEnvelope(file, 1, c.columns);
    ASSERT_TRUE(envelope.has_value());
    std::vector<EnvelopeColumn> want;
    // A column holding a single frame has that frame as both its lowest and its highest value.
    for (std::int16_t v : c.shown)
        want.push_back({v, v});
    EXPECT_EQ(envelope->columns, want);
}

// In TwoFramesThreeColumns, column 1 starts at 2/3 = 0 and column 2 at 4/3 = 1, so the first frame
// is shown twice and the second once.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShortFileEnvelope,
    ::testing::Values(ShortFileCase{"OneFrame", {-7}, 3, {-7, -7, -7}},
                      ShortFileCase{
                          "ThreeFramesEightColumns", {100, -200, 300}, 8, {100, 100, 100, -200, -200, -200, 300, 300}},
                      ShortFileCase{"TwoFramesThreeColumns", {32767, -32768}, 3, {32767, 32767, -32768}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(Overview, LoudestStretchIsTheEarliestOfTheLoudest)
{
    SoundFile file(dir_ / "long.wav");
    ScanControl control;
    // Stretches of 640 frames often straddle a chunk edge, so the running sum has to carry over;
    // the second burst starts exactly on one.
    control.chunkFrames = 1000;
    for (int channel : {1, 2, MixChannel}) {
        const auto values = ValuesOf(interleaved_, channel);
        EXPECT_EQ(audio::FindLoudestStretch(file, channel, control), PlainLoudest(values)) << channel;
    }
    EXPECT_EQ(audio::FindLoudestStretch(file, 1), BurstA);
}

TEST_F(Overview, ReportsProgressAndStopsWhenAsked)
{
    SoundFile file(dir_ / "long.wav");
    std::vector<std::int64_t> seen;
    ScanControl control;
    control.chunkFrames = 4000;
    control.progress = [&](std::int64_t done, std::int64_t total) {
        EXPECT_EQ(total, Frames);
        seen.push_back(done);
        return true;
    };
    ASSERT_TRUE(audio::ComputeEnvelope(file, 1, 10, control));
    // A report comes before the first read and after each chunk, and the last one gives the true
    // length, not 12000.
    EXPECT_EQ(seen, (std::vector<std::int64_t>{0, 4000, 8000, Frames}));

    // Refuses at the second report, after 4000 frames: a stopped scan returns nothing, not a
    // partial envelope.
    control.progress = [](std::int64_t done, std::int64_t) { return done < 4000; };
    EXPECT_FALSE(audio::ComputeEnvelope(file, 1, 10, control));
    EXPECT_FALSE(audio::FindLoudestStretch(file, MixChannel, control));

    // The control holds only a pointer to the flag, so the flag must outlive the scans. Clearing
    // it later lets the same control run to the end.
    std::atomic<bool> cancel{true};
    ScanControl cancelled;
    cancelled.cancel = &cancel;
    EXPECT_FALSE(audio::ComputeEnvelope(file, 2, 10, cancelled));
    EXPECT_FALSE(audio::FindLoudestStretch(file, 2, cancelled));
    cancel = false;
    EXPECT_TRUE(audio::FindLoudestStretch(file, 2, cancelled));
}

TEST_F(Overview, RefusesWhatTheFileDoesNotHold)
{
    SoundFile file(dir_ / "long.wav");
    // The file has channels 1 to 3, so 4 is the first number past them.
    EXPECT_THROW(audio::ComputeEnvelope(file, 4, 10), audio::SoundError);
    EXPECT_THROW(audio::FindLoudestStretch(file, -2), audio::SoundError);
    EXPECT_THROW(audio::ComputeEnvelope(file, 1, 0), std::invalid_argument);

    // One frame short of a stretch: the search has nothing to return, while an envelope needs no
    // minimum of 640 frames.
    fixtures::WriteShorts(dir_ / "short.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000,
                          std::vector<std::int16_t>(639, 5));
    SoundFile shortFile(dir_ / "short.wav");
    EXPECT_THROW(audio::FindLoudestStretch(shortFile, 1), audio::SoundError);
    const auto envelope = audio::ComputeEnvelope(shortFile, 1, 3);
    ASSERT_TRUE(envelope);
    EXPECT_EQ(envelope->columns, std::vector<EnvelopeColumn>(3, EnvelopeColumn{5, 5}));
}

// A FLAC cut short: the envelope keeps every frame read before the cut, in
// columns that end before it, cut by it, or lie wholly past it (and so in a
// scan of fewer frames than columns), and says where and why reading stopped;
// the loudest stretch, which needs every frame, is refused.
TEST(PartlyReadableFile, EnvelopeHoldsWhatWasReadAndSaysWhereReadingStopped)
{
    TempDir dir;
    const auto path = dir / "cut.flac";
    constexpr std::int64_t Frames = 44100;
    const std::vector<std::int16_t> values = fixtures::MixedValues(Frames, 17);
    fixtures::WriteShorts(path, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, 44100, values);
    // Noise hardly compresses: half the file holds about half the frames.
    std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);

    SoundFile file(path);
    // The frame count stands in the FLAC header at the start of the file, so cutting the end
    // leaves it unchanged and the loss shows only on reading.
    ASSERT_EQ(file.Info().frames, Frames);
    // A single column is always cut by the end of the data; with five more columns than frames,
    // widening to one frame and the cut have to work together. The larger chunk, 65536, exceeds
    // the whole file, so reading stops within the very first chunk and the frames it did deliver
    // must still count.
    for (const int columns : {1, 97, static_cast<int>(Frames) + 5})
        for (const std::int64_t chunk : {std::int64_t{999}, std::int64_t{1} << 16}) {
            ScanControl control;
            control.chunkFrames = chunk;
            const auto envelope = audio::ComputeEnvelope(file, 1, columns, control);
            ASSERT_TRUE(envelope);
            EXPECT_FALSE(envelope->Whole());
            // The expected envelope below is built from the scan's own readFrames, so these bounds
            // are what catches a scan that gives up too early or claims too much.
            EXPECT_GT(envelope->readFrames, Frames / 4) << columns << " columns, chunks of " << chunk;
            EXPECT_LT(envelope->readFrames, Frames * 3 / 4) << columns << " columns, chunks of " << chunk;
            EXPECT_NE(envelope->failure.find(path.string()), std::string::npos) << envelope->failure;
            EXPECT_EQ(envelope->columns, PlainPartEnvelope(values, columns, envelope->readFrames))
                << columns << " columns, chunks of " << chunk;
        }
    EXPECT_THROW(audio::FindLoudestStretch(file, 1), audio::SoundError);
}

}  // namespace
