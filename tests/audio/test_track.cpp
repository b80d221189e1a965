/*
 * Checks that reading a sound in overlapping or spaced 640-frame stretches, in one thread or
 * several, gives what reading and analysing those stretches one at a time gives. A suite set-up
 * writes one set of samples to WAV, FLAC and Ogg files in a temporary folder, and the tests open
 * their own handles on them. Expected values come from SoundFile::ReadBlock on a second handle,
 * not from the samples written, since Vorbis does not return its input exactly. The later tests
 * send the stretches through threads and into spectrogram columns and compare with a plain loop.
 */
#include <sndfile.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/decomposition.h"
#include "analysis/harmonic_analysis.h"
#include "audio/stretch_pipeline.h"
#include "audio/stretch_reader.h"
#include "audio/track.h"
#include "tests/support/fixtures.h"

namespace {

using analysis::HighestHarmonic;
using analysis::SampleBlock;
using analysis::SampleCount;
using audio::MixChannel;
using audio::SoundFile;
using audio::StretchRange;
using fixtures::TempDir;

constexpr int Rate = 8000;
constexpr int Channels = 2;
constexpr std::int64_t Frames = 40000;  // longer than two of the reader's chunks

// One row of the parameterised reader test: name becomes the test's suffix, extension picks the
// fixture file, and range gives from, to, step and channel. PrintTo makes GoogleTest show the name
// in a failure instead of the struct's raw bytes.
struct ReaderCase {
    const char* name;
    const char* extension;
    int format;
    StretchRange range;
    friend void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.name; }
};

// The folder is static, so one set of files serves a whole suite. A suite derived from this class,
// such as StretchReaderTest, runs the set-up again for itself. Path may be called only between
// set-up and tear-down, while dir_ holds a folder.
class TrackFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir_ = std::make_unique<TempDir>();
        const std::vector<std::int16_t> samples = fixtures::MixedValues(Frames * Channels, 16);
        for (const auto& [extension, format] : {std::pair{".wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
                                                std::pair{".flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
                                                std::pair{".ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS}})
            fixtures::WriteShorts(Path(extension), format, Channels, Rate, samples);
    }
    static void TearDownTestSuite() { dir_.reset(); }

    static std::filesystem::path Path(const std::string& extension) { return *dir_ / ("sound" + extension); }

    static inline std::unique_ptr<TempDir> dir_;
};

// Each stretch the reader gives against the same frames read on their own.
std::string CompareWithReadBlock(const std::filesystem::path& path, const StretchRange& range)
{
    // Two handles on one file keep the reference reads from moving the place the reader has
    // reached.
    SoundFile sequential(path);
    SoundFile single(path);
    audio::StretchReader reader(sequential, range);
    SampleBlock block;
    std::int64_t index = 0;
    while (reader.Next(block)) {
        const std::int64_t start = audio::StretchStart(range, index);
        if (block != single.ReadBlock(start, range.channel))
            return "stretch " + std::to_string(index) + " at frame " + std::to_string(start) + " differs";
        ++index;
    }
    // A reader that stops early passes the comparisons above, so the count is checked as well; {0,
    // 40000, 640, 1} must give 62 stretches, the last ending at frame 39680.
    if (index != audio::StretchCount(range))
        return "read " + std::to_string(index) + " of " + std::to_string(audio::StretchCount(range)) + " stretches";
    return {};
}

class StretchReaderTest : public TrackFixture, public ::testing::WithParamInterface<ReaderCase> {};

TEST_P(StretchReaderTest, GivesTheFramesOfEachStretch)
{
    EXPECT_EQ(CompareWithReadBlock(Path(GetParam().extension), GetParam().range), "");
}

// The ranges cover steps equal to, smaller and larger than 640. With a step of 39360 there are two
// stretches, the second covering frames 39360 to 39999, the end of the file; {16000, 17400, 1, 2}
// gives 761 that shift by one frame.
INSTANTIATE_TEST_SUITE_P(Ranges, StretchReaderTest,
                         ::testing::Values(ReaderCase{"WholeWavEdgeToEdge", ".wav", 0, {0, Frames, 640, 1}},
                                           ReaderCase{"WavOverlappingMix", ".wav", 0, {123, 30000, 333, MixChannel}},
                                           ReaderCase{"WavEveryFrame", ".wav", 0, {16000, 17400, 1, 2}},
                                           ReaderCase{"WavGaps", ".wav", 0, {7, Frames, 5003, 2}},
                                           ReaderCase{"FlacLastFrameUsed", ".flac", 0, {0, Frames, 39360, 1}},
                                           ReaderCase{
                                               "OggForwardWithGaps", ".ogg", 0, {1000, Frames, 4321, MixChannel}}),
                         [](const auto& row) { return std::string(row.param.name); });

// Stretches at starts of any spacing: repeats, neighbours, and gaps wider than a read-ahead chunk.
TEST_F(TrackFixture, ReaderOfListedStartsGivesTheFramesOfEach)
{
    // The gap from 2005 to 38000 forces a skip, and the last start, 39360, is the highest one that
    // fits 640 frames into 40000.
    const std::vector<std::int64_t> starts{0, 0, 1, 641, 2000, 2005, 38000, Frames - 640};
    for (const char* extension : {".wav", ".ogg"}) {
        SoundFile sequential(Path(extension));
        SoundFile single(Path(extension));
        audio::StretchReader reader(sequential, starts, MixChannel);
        ASSERT_EQ(reader.Count(), static_cast<std::int64_t>(starts.size()));
        SampleBlock block;
        for (std::size_t i = 0; i < starts.size(); ++i) {
            ASSERT_TRUE(reader.Next(block)) << extension;
            EXPECT_EQ(reader.StartOf(static_cast<std::int64_t>(i)), starts[i]);
            EXPECT_TRUE(block == single.ReadBlock(starts[i], MixChannel)) << extension << " stretch " << i;
        }
        EXPECT_FALSE(reader.Next(block));
    }
    SoundFile file(Path(".wav"));
    // Starts must not decrease; equal ones are fine, as the list above shows.
    EXPECT_THROW(audio::StretchReader(file, std::vector<std::int64_t>{5, 1}, 1), audio::SoundError);
    // Start 39361 would need frame 40000, one past the last, so the constructor refuses it.
    EXPECT_THROW(audio::StretchReader(file, std::vector<std::int64_t>{Frames - 639}, 1), audio::SoundError);
}

TEST(StretchCount, StretchesThatEndAtOrBeforeTo)
{
    EXPECT_EQ(audio::StretchCount({0, 639, 640, 1}), 0);
    EXPECT_EQ(audio::StretchCount({0, 640, 640, 1}), 1);
    EXPECT_EQ(audio::StretchCount({0, 1279, 640, 1}), 1);
    EXPECT_EQ(audio::StretchCount({0, 1280, 640, 1}), 2);
    // The last start that fits is 360, since 360 + 640 = 1000, and 10 to 360 is 351 starts. A
    // range whose end lies before its beginning counts 0 rather than a negative number.
    EXPECT_EQ(audio::StretchCount({10, 1000, 1, 1}), 351);
    EXPECT_EQ(audio::StretchCount({500, 100, 1, 1}), 0);
}

TEST_F(TrackFixture, ReaderRefusesWhatTheFileLacks)
{
    SoundFile file(Path(".wav"));
    EXPECT_THROW(audio::StretchReader(file, {0, Frames, 640, 3}), audio::SoundError);
    EXPECT_THROW(audio::StretchReader(file, {0, Frames + 1, 1, 1}), audio::SoundError);
    EXPECT_THROW(audio::StretchReader(file, {0, Frames, 0, 1}), audio::SoundError);
}

// The rows of one thread computed plainly, stretch by stretch.
std::vector<analysis::StretchSummary> PlainTrack(const std::filesystem::path& path, const StretchRange& range)
{
    SoundFile file(path);
    auto parts = std::make_unique<analysis::Decomposition>();
    std::vector<analysis::StretchSummary> rows;
    for (std::int64_t i = 0; i < audio::StretchCount(range); ++i) {
        analysis::Decompose(file.ReadBlock(audio::StretchStart(range, i), range.channel), *parts);
        rows.push_back(analysis::Summarize(*parts));
    }
    return rows;
}

TEST_F(TrackFixture, RowsInOrderAndTheSameForAnyThreadCount)
{
    const StretchRange range{321, Frames, 1111, MixChannel};
    const std::vector<analysis::StretchSummary> plain = PlainTrack(Path(".wav"), range);
    ASSERT_GT(plain.size(), 30u);
    for (const int threads : {1, 2, 3, 8}) {
        SoundFile file(Path(".wav"));
        std::vector<analysis::StretchSummary> rows;
        // The consumer appends without a lock, so this relies on TrackFile calling it for one row
        // at a time. ASSERT_EQ inside the lambda leaves just that call; the row is then missing
        // and the comparison below fails too.
        audio::TrackFile(file, range, threads, [&](std::int64_t index, const analysis::StretchSummary& row) {
            ASSERT_EQ(index, static_cast<std::int64_t>(rows.size())) << "in order";
            rows.push_back(row);
        });
        EXPECT_TRUE(rows == plain) << threads << " threads";
    }
}

TEST_F(TrackFixture, AFailureInTheConsumerStopsEveryThread)
{
    SoundFile file(Path(".wav"));
    int taken = 0;
    // The range holds 616 stretches, so the throw at index 5 comes with work still waiting. Six
    // calls, indexes 0 to 5, show that no later row is delivered, and the consumer's own exception
    // must reach the caller.
    EXPECT_THROW(audio::TrackFile(file, {0, Frames, 64, 1}, 3,
                                  [&](std::int64_t index, const analysis::StretchSummary&) {
                                      ++taken;
                                      if (index == 5)
                                          throw std::runtime_error("enough");
                                  }),
                 std::runtime_error);
    EXPECT_EQ(taken, 6);
}

// A system that gives fewer threads than asked: those started do the work, in
// order; with none, the failure comes back rather than a wait without end.
TEST_F(TrackFixture, ThreadsThatCannotStartLeaveTheWorkToTheOthers)
{
    const StretchRange range{0, Frames, 500, 1};
    // Runs the stretches with 4 threads asked for but a starter that refuses after threadsGiven,
    // and returns the first sample of each stretch in the order delivered.
    const auto firstSamples = [&](int threadsGiven) {
        SoundFile file(Path(".wav"));
        audio::StretchReader reader(file, range);
        int started = 0;
        const auto start = [&](std::function<void()> work) {
            if (started == threadsGiven)
                throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
            ++started;
            return audio::StartThread(std::move(work));
        };
        std::vector<std::int16_t> firsts;
        audio::RunStretches<std::int16_t>(
            reader, 4, [] { return [](const SampleBlock& block) { return block[1]; }; },
            [&](std::int64_t, std::int16_t first) { firsts.push_back(first); }, start);
        return firsts;
    };
    SoundFile file(Path(".wav"));
    std::vector<std::int16_t> want;
    for (std::int64_t i = 0; i < audio::StretchCount(range); ++i)
        want.push_back(file.ReadBlock(audio::StretchStart(range, i), 1)[1]);
    for (const int given : {1, 3})
        EXPECT_EQ(firstSamples(given), want) << given << " of 4 threads";
    EXPECT_THROW(firstSamples(0), std::system_error);
}

// Column c takes the largest amplitude of each harmonic over its stretches.
TEST_F(TrackFixture, SpectrogramCellsAreTheLoudestOfTheirStretches)
{
    const StretchRange range{0, Frames, 900, 1};
    const std::int64_t stretches = audio::StretchCount(range);
    SoundFile plainFile(Path(".wav"));
    std::vector<std::array<double, HighestHarmonic>> amplitudes(static_cast<std::size_t>(stretches));
    analysis::SpectrumTables tables;
    for (std::int64_t i = 0; i < stretches; ++i) {
        analysis::AnalyzeHarmonics(plainFile.ReadBlock(audio::StretchStart(range, i), 1), tables);
        analysis::HarmonicAmplitudes(tables, amplitudes[static_cast<std::size_t>(i)]);
    }
    // There are 44 stretches, so 1000 columns shrink to 44 of one stretch each, while 7 columns
    // share them: column 0 takes stretches 0 to 5 and column 6 takes 37 to 43.
    for (const int columns : {1000, 7}) {
        SoundFile file(Path(".wav"));
        const audio::SpectrogramGrid grid = audio::ComputeSpectrogram(file, range, columns, 2);
        ASSERT_EQ(grid.stretches, stretches);
        ASSERT_EQ(grid.columns, std::min<std::int64_t>(columns, stretches));
        for (int c = 0; c < grid.columns; ++c) {
            for (int h = 1; h <= HighestHarmonic; ++h) {
                double loudest = 0.0;
                // Integer division of both bounds makes the end of one column the start of the
                // next, so no stretch is skipped or counted twice.
                for (std::int64_t i = c * stretches / grid.columns; i < (c + 1) * stretches / grid.columns; ++i)
                    loudest =
                        std::max(loudest, amplitudes[static_cast<std::size_t>(i)][static_cast<std::size_t>(h - 1)]);
                ASSERT_EQ(grid.Amplitude(c, h), loudest) << columns << " columns, column " << c << ", harmonic " << h;
            }
        }
    }
}

}  // namespace
