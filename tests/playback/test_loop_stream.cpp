#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <vector>

#include "playback/loop_stream.h"

namespace {

using analysis::SampleBlock;
using playback::FadeLength;
using playback::LoopLength;
using playback::LoopStream;

SampleBlock RandomBlock(unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> dist(-32768, 32767);
    SampleBlock block;
    for (int j = 1; j <= LoopLength; ++j)
        block[j] = static_cast<std::int16_t>(dist(rng));
    // The extremes, where rounding and overflow would show.
    block[1] = -32768;
    block[2] = 32767;
    block[LoopLength] = -32768;
    return block;
}

SampleBlock ConstantBlock(std::int16_t value)
{
    SampleBlock block;
    for (int j = 1; j <= LoopLength; ++j)
        block[j] = value;
    return block;
}

// The definition in floating point: s * level / length rounded half away from
// zero. The product is exact and a true half survives the one division.
std::int16_t Faded(std::int16_t s, long long level, long long length)
{
    return static_cast<std::int16_t>(std::round(static_cast<long double>(s * level) / length));
}

// Gain level / fade of sample k after a start: a ramp over the first fade samples.
long long FadeInLevel(std::size_t k, int fade)
{
    return k < static_cast<std::size_t>(fade) ? static_cast<long long>(k) : fade;
}

// Reads count samples in uneven pieces, as a sink asks for them.
std::vector<std::int16_t> ReadSamples(LoopStream& stream, std::size_t count)
{
    static constexpr std::size_t Pieces[] = {1, 7, 640, 333, 2, 1024};
    std::vector<std::int16_t> out(count);
    std::size_t done = 0;
    for (std::size_t i = 0; done < count; ++i) {
        const std::size_t piece = std::min(Pieces[i % std::size(Pieces)], count - done);
        const std::size_t got = stream.Read(std::span(out).subspan(done, piece));
        done += got;
        if (got < piece)
            break;
    }
    out.resize(done);
    return out;
}

TEST(FadeLength, IsFiveMillisecondsRoundedAndNeverZero)
{
    struct Row {
        int rate;
        int samples;
    };
    for (const Row row :
         {Row{44100, 221}, Row{48000, 240}, Row{8000, 40}, Row{22050, 110}, Row{300, 2}, Row{250, 1}, Row{20, 1}})
        EXPECT_EQ(FadeLength(row.rate), row.samples) << row.rate << " Hz";
}

TEST(ScaleSample, RoundsHalvesAwayFromZero)
{
    struct Row {
        std::int16_t s;
        int level, length;
        std::int16_t expected;
    };
    for (const Row row : {Row{1, 1, 2, 1}, Row{-1, 1, 2, -1}, Row{3, 1, 2, 2}, Row{-3, 1, 2, -2}, Row{5, 1, 4, 1},
                          Row{-5, 1, 4, -1}, Row{-32768, 220, 221, -32620}, Row{32767, 220, 221, 32619},
                          Row{-32768, 0, 221, 0}, Row{12345, 221, 221, 12345}})
        EXPECT_EQ(playback::ScaleSample(row.s, row.level, row.length), row.expected)
            << row.s << " * " << row.level << " / " << row.length;
}

TEST(LoopStream, RejectsARateThatIsNotPositive)
{
    EXPECT_THROW(LoopStream(0), std::invalid_argument);
    EXPECT_THROW(LoopStream(-44100), std::invalid_argument);
}

TEST(LoopStream, DeliversNothingBeforeStart)
{
    LoopStream stream(44100);
    std::vector<std::int16_t> out(16, 7);
    EXPECT_EQ(stream.Read(out), 0u);
    EXPECT_FALSE(stream.Playing());
}

class LoopStreamAtRate : public testing::TestWithParam<int> {};

// Sample k after start is block[k mod 640 + 1] at gain min(k / F, 1).
TEST_P(LoopStreamAtRate, RepeatsTheBlockAfterALinearFadeIn)
{
    const int rate = GetParam();
    const int fade = FadeLength(rate);
    const SampleBlock block = RandomBlock(static_cast<unsigned>(rate));
    LoopStream stream(rate);
    stream.Start(block);

    const std::size_t count = 5 * LoopLength + 17;
    const auto out = ReadSamples(stream, count);
    ASSERT_EQ(out.size(), count);
    for (std::size_t k = 0; k < count; ++k) {
        const std::int16_t s = block[static_cast<int>(k % LoopLength) + 1];
        ASSERT_EQ(out[k], Faded(s, FadeInLevel(k, fade), fade)) << "sample " << k;
    }
    EXPECT_TRUE(stream.Playing());
    EXPECT_EQ(stream.Delivered(), static_cast<std::int64_t>(count));
}

// The fade-out starts with the next sample and lasts F samples at gains
// (F-1-k) / F, wherever the loop is; then the stream ends.
TEST_P(LoopStreamAtRate, StopFadesOutOverFiveMillisecondsAndEnds)
{
    const int rate = GetParam();
    const int fade = FadeLength(rate);
    const SampleBlock block = RandomBlock(static_cast<unsigned>(rate) + 1);
    // Steady, with the fade crossing a loop boundary, and far into the loop.
    for (const std::size_t played : {std::size_t{2} * LoopLength - 3, std::size_t{3} * LoopLength + 250}) {
        LoopStream stream(rate);
        stream.Start(block);
        ASSERT_EQ(ReadSamples(stream, played).size(), played);
        stream.Stop();

        const auto tail = ReadSamples(stream, played + 4 * LoopLength);
        ASSERT_EQ(tail.size(), static_cast<std::size_t>(fade)) << "after " << played;
        for (int k = 0; k < fade; ++k) {
            const std::int16_t s = block[static_cast<int>((played + k) % LoopLength) + 1];
            ASSERT_EQ(tail[k], Faded(s, fade - 1 - k, fade)) << "fade-out sample " << k << " after " << played;
        }
        EXPECT_EQ(tail.back(), 0);
        EXPECT_TRUE(stream.Finished());
        std::vector<std::int16_t> more(8);
        EXPECT_EQ(stream.Read(more), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, LoopStreamAtRate, testing::Values(8000, 22050, 44100, 48000, 96000, 128000),
                         [](const testing::TestParamInfo<int>& row) { return std::to_string(row.param); });

// A constant block shows the ramps themselves: the fade-in rises by 1/F of full
// scale per sample from an exact zero, and the fade-out is its mirror image.
TEST(LoopStream, FadesAreLinearRampsAndMirrorEachOther)
{
    const int rate = 44100;
    const int fade = FadeLength(rate);
    const std::int16_t full = 30000;
    LoopStream stream(rate);
    stream.Start(ConstantBlock(full));
    const auto in = ReadSamples(stream, static_cast<std::size_t>(fade) + 1000);
    stream.Stop();
    const auto out = ReadSamples(stream, 10000);
    ASSERT_EQ(out.size(), static_cast<std::size_t>(fade));

    EXPECT_EQ(in[0], 0);
    for (int k = 1; k < fade; ++k) {
        const double step = static_cast<double>(in[k]) - in[k - 1];
        EXPECT_NEAR(step, static_cast<double>(full) / fade, 1.0) << "fade-in step " << k;
    }
    EXPECT_EQ(in[fade], full);
    for (int k = 0; k < fade; ++k)
        EXPECT_EQ(out[k], in[fade - 1 - k]) << "fade-out sample " << k;
}

// Stopped during the fade-in, the stream ramps down from the level it reached,
// one step per sample, so the gain never jumps; stopped before any sample it
// ends at once.
TEST(LoopStream, StopDuringTheFadeInRampsDownFromWhereItWas)
{
    const int fade = FadeLength(44100);
    const SampleBlock block = ConstantBlock(-20000);
    for (const int played : {0, 1, fade / 2, fade - 1}) {
        LoopStream stream(44100);
        stream.Start(block);
        ASSERT_EQ(ReadSamples(stream, static_cast<std::size_t>(played)).size(), static_cast<std::size_t>(played));
        stream.Stop();
        const auto tail = ReadSamples(stream, 1000);
        ASSERT_EQ(tail.size(), static_cast<std::size_t>(played)) << "stopped after " << played;
        for (int k = 0; k < played; ++k)
            EXPECT_EQ(tail[k], Faded(-20000, played - 1 - k, fade));
        EXPECT_TRUE(stream.Finished());
    }
}

// A new block handed over after `played` samples sounds from the next multiple
// of 640 on, never inside a turn; before it, the old block goes on untouched.
TEST(LoopStream, NewBlockStartsAtTheNextLoopBoundary)
{
    const int rate = 48000;
    const int fade = FadeLength(rate);
    const SampleBlock first = RandomBlock(1);
    const SampleBlock second = RandomBlock(2);
    for (const std::size_t played : {std::size_t{0}, std::size_t{1}, std::size_t{100}, std::size_t{639},
                                     std::size_t{640}, std::size_t{641}, std::size_t{1279}, std::size_t{2000}}) {
        LoopStream stream(rate);
        stream.Start(first);
        const auto before = ReadSamples(stream, played);
        stream.SetBlock(second);
        const auto after = ReadSamples(stream, 4 * LoopLength);
        const std::size_t boundary = (played + LoopLength - 1) / LoopLength * LoopLength;

        std::vector<std::int16_t> heard(before);
        heard.insert(heard.end(), after.begin(), after.end());
        for (std::size_t k = 0; k < heard.size(); ++k) {
            const SampleBlock& source = k < boundary ? first : second;
            ASSERT_EQ(heard[k], Faded(source[static_cast<int>(k % LoopLength) + 1], FadeInLevel(k, fade), fade))
                << "sample " << k << ", block handed over after " << played;
        }
    }
}

// Several hand-overs within one turn: only the last one is heard, once the turn ends.
TEST(LoopStream, LastBlockHandedOverBeforeABoundaryWins)
{
    const SampleBlock first = RandomBlock(3);
    const SampleBlock second = RandomBlock(4);
    const SampleBlock third = RandomBlock(5);
    LoopStream stream(44100);
    stream.Start(first);
    ReadSamples(stream, 300);
    stream.SetBlock(second);
    ReadSamples(stream, 200);
    stream.SetBlock(third);
    const auto rest = ReadSamples(stream, 140 + 2 * LoopLength);
    for (int k = 0; k < 140; ++k)
        ASSERT_EQ(rest[k], first[500 + k + 1]) << k;
    for (int k = 140; k < 140 + 2 * LoopLength; ++k)
        ASSERT_EQ(rest[k], third[(k - 140) % LoopLength + 1]) << k;
}

// Start again after a stop: a fresh fade-in from position 1, nothing pending kept.
TEST(LoopStream, StartingAgainBeginsAFreshLoop)
{
    const int fade = FadeLength(44100);
    const SampleBlock first = RandomBlock(6);
    const SampleBlock second = RandomBlock(7);
    LoopStream stream(44100);
    stream.Start(first);
    ReadSamples(stream, 1000);
    stream.SetBlock(first);
    stream.Stop();
    ReadSamples(stream, 1000);
    ASSERT_TRUE(stream.Finished());

    stream.SetBlock(first);  // dropped by the next Start
    stream.Start(second);
    const auto out = ReadSamples(stream, 2 * LoopLength);
    ASSERT_EQ(out.size(), 2u * LoopLength);
    EXPECT_EQ(stream.Delivered(), 2 * LoopLength);
    for (int k = 0; k < 2 * LoopLength; ++k) {
        ASSERT_EQ(out[k], Faded(second[k % LoopLength + 1], FadeInLevel(static_cast<std::size_t>(k), fade), fade)) << k;
    }
}

}  // namespace

namespace {

using playback::HoldFactor;
using playback::MinimumOutputRate;

// Below the output's least rate each sample is held just often enough; from
// that rate on nothing changes.
TEST(HoldFactor, ReachesTheLeastOutputRateAndLeavesNormalRatesAlone)
{
    const struct {
        int rate;
        int hold;
    } rows[] = {{1, 50}, {2, 25}, {3, 17},   {7, 8},     {25, 2},    {26, 2},
                {49, 2}, {50, 1}, {8000, 1}, {44100, 1}, {384000, 1}};
    for (const auto& row : rows) {
        EXPECT_EQ(HoldFactor(row.rate), row.hold) << row.rate;
        EXPECT_GE(row.rate * HoldFactor(row.rate), MinimumOutputRate) << row.rate;
    }
}

// Held output, read in uneven pieces that split a held run, is the plain
// stream with every sample repeated, through the fade-in, the loop and the
// fade-out to the end.
TEST(LoopStream, ReadHeldRepeatsEverySampleAcrossReads)
{
    constexpr int rate = 7;
    const int hold = HoldFactor(rate);
    const SampleBlock block = RandomBlock(8);
    LoopStream plain(rate);
    LoopStream held(rate);
    plain.Start(block);
    held.Start(block);
    constexpr std::size_t samples = 2 * LoopLength + 5;
    const std::vector<std::int16_t> expected = ReadSamples(plain, samples);

    static constexpr std::size_t Pieces[] = {1, 3, 640, 9, 2, 1000};
    std::vector<std::int16_t> out(samples * static_cast<std::size_t>(hold) + 100);
    std::size_t done = 0;
    for (std::size_t i = 0; done < samples * static_cast<std::size_t>(hold); ++i) {
        const std::size_t piece = std::min(Pieces[i % std::size(Pieces)], samples * hold - done);
        done += held.ReadHeld(std::span(out).subspan(done, piece), hold);
    }
    for (std::size_t k = 0; k < done; ++k)
        ASSERT_EQ(out[k], expected[k / static_cast<std::size_t>(hold)]) << k;

    // Stopped partway through a held sample: that sample is finished, then the
    // fade-out (at 7 Hz one sample, whose gain is 0) is held as long, then nothing.
    ASSERT_EQ(held.ReadHeld(std::span(out).first(3), hold), 3u);
    const std::int16_t cut = out[0];
    held.Stop();
    const std::size_t rest = held.ReadHeld(std::span(out), hold);
    ASSERT_EQ(rest, static_cast<std::size_t>(2 * hold - 3));
    for (std::size_t k = 0; k < rest; ++k)
        ASSERT_EQ(out[k], k < static_cast<std::size_t>(hold - 3) ? cut : std::int16_t{0}) << k;
    EXPECT_TRUE(held.Finished());
}

}  // namespace

namespace {

// frames of a sound held in memory; Read as a file's source would.
class VectorSource : public playback::FrameSource {
public:
    explicit VectorSource(std::vector<std::int16_t> frames) : frames_(std::move(frames)) {}
    std::size_t Read(std::int64_t first, std::span<std::int16_t> out) override
    {
        std::size_t n = 0;
        for (; n < out.size() && first + static_cast<std::int64_t>(n) < static_cast<std::int64_t>(frames_.size()); ++n)
            out[n] = frames_[static_cast<std::size_t>(first) + n];
        return n;
    }

private:
    std::vector<std::int16_t> frames_;
};

std::vector<std::int16_t> Ramp(std::size_t length, int offset)
{
    std::vector<std::int16_t> frames(length);
    for (std::size_t i = 0; i < length; ++i)
        frames[i] = static_cast<std::int16_t>(static_cast<int>(i % 30000) + offset);
    return frames;
}

}  // namespace

// A file plays once from its first frame: faded in, then its own samples, a
// new source going on from the same frame, and the end of the source ends it.
TEST(LoopStreamFile, PlaysTheSourceFromAFrameToItsEnd)
{
    constexpr int Rate = 8000;
    constexpr std::size_t Length = 5000;
    constexpr std::int64_t First = 1234;
    const std::vector<std::int16_t> one = Ramp(Length, 0);
    const std::vector<std::int16_t> two = Ramp(Length, -1000);
    LoopStream stream(Rate);
    stream.StartFile(std::make_shared<VectorSource>(one), First);
    EXPECT_TRUE(stream.PlaysFile());
    std::vector<std::int16_t> out(1500);
    ASSERT_EQ(stream.Read(out), out.size());
    const int fade = FadeLength(Rate);
    for (int k = 0; k < fade; ++k)
        EXPECT_EQ(out[static_cast<std::size_t>(k)], playback::ScaleSample(one[First + k], k, fade)) << k;
    for (std::size_t k = static_cast<std::size_t>(fade); k < out.size(); ++k)
        ASSERT_EQ(out[k], one[First + static_cast<std::int64_t>(k)]) << k;
    EXPECT_EQ(stream.FramePosition(), First + 1500);

    stream.SetSource(std::make_shared<VectorSource>(two));
    ASSERT_EQ(stream.Read(std::span(out).first(100)), 100u);
    for (std::size_t k = 0; k < 100; ++k)
        ASSERT_EQ(out[k], two[First + 1500 + static_cast<std::int64_t>(k)]) << k;

    // The rest of the source, then one silent sample where it ends, then nothing.
    std::vector<std::int16_t> rest(Length);
    const std::size_t left = Length - static_cast<std::size_t>(First + 1600);
    EXPECT_EQ(stream.Read(rest), left + 1);
    EXPECT_EQ(rest[left - 1], two.back());
    EXPECT_EQ(rest[left], 0);
    EXPECT_TRUE(stream.Finished());
    EXPECT_EQ(stream.Read(rest), 0u);

    // A loop started afterwards plays its block, not the file.
    stream.Start(ConstantBlock(7));
    EXPECT_FALSE(stream.PlaysFile());
}
