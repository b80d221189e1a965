/*
 * Compares the summary computed from a block's decomposition with a plain second implementation,
 * which starts from the samples instead of the decomposition. Each table row makes one block,
 * which is decomposed, summarized and compared; the comparison returns text, so an empty string
 * means a match and anything else becomes the failure message. The later tests pin figures for two
 * of the same blocks and check the loudest-harmonic search and the amplitude column on tables of
 * their own.
 */
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "analysis/analysis.h"
#include "analysis/stretch_summary.h"
#include "reference.h"
#include "test_support.h"

namespace {

using namespace analysis;
using testing_support::BlockOf;
using testing_support::Constant;
using testing_support::RandomBlock;

std::string Text(const std::optional<int>& n)
{
    return n ? std::to_string(*n) : "none";
}

// Every field of a summary against the plain transcription, bit for bit.
std::string CompareSummaries(const StretchSummary& fast, const StretchSummary& plain)
{
    // Differences are collected instead of stopping at the first, so one failure shows how far the
    // two results disagree.
    std::string why;
    // Compared as bit patterns because == takes 0.0 and -0.0 for equal. The text has only six
    // decimals, so a last-bit difference can print the same number twice.
    if (testing_support::BitCast<std::uint64_t>(fast.rms) != testing_support::BitCast<std::uint64_t>(plain.rms))
        why += " rms " + std::to_string(fast.rms) + " vs " + std::to_string(plain.rms);
    if (fast.loudestHarmonic != plain.loudestHarmonic)
        why += " loudest " + std::to_string(fast.loudestHarmonic) + " vs " + std::to_string(plain.loudestHarmonic);
    if (testing_support::BitCast<std::uint64_t>(fast.loudestAmplitude) !=
        testing_support::BitCast<std::uint64_t>(plain.loudestAmplitude))
        why += " loudest amplitude differs";
    for (int order = 0; order < 2; ++order) {
        // Two empty optionals are equal and an empty one differs from any number, so a count found
        // by one side only is reported too.
        if (fast.within10Percent[order] != plain.within10Percent[order])
            why += " 10% order " + std::to_string(order) + ": " + Text(fast.within10Percent[order]) + " vs " +
                   Text(plain.within10Percent[order]);
        if (fast.within1Percent[order] != plain.within1Percent[order])
            why += " 1% order " + std::to_string(order) + ": " + Text(fast.within1Percent[order]) + " vs " +
                   Text(plain.within1Percent[order]);
    }
    return why;
}

struct BlockCase {
    const char* name;
    std::function<SampleBlock()> make;
    friend void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }
};

SampleBlock Seeded(unsigned seed, int amplitude)
{
    std::mt19937 rng(seed);
    return RandomBlock(rng, amplitude);
}

// A few harmonics with a little noise: needs a handful of entries for 10 %,
// many more for 1 %.
SampleBlock Voiced(unsigned seed)
{
    // The four amplitudes and the noise add up to at most 17360, so the cast to 16 bits in BlockOf
    // cannot wrap.
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> noise(-60, 60);
    return BlockOf([&](int j) {
        const double t = 2.0 * M_PI * j / SampleCount;
        return static_cast<int>(std::lround(9000 * std::sin(3 * t) + 5000 * std::cos(7 * t + 0.3) +
                                            2500 * std::sin(11 * t + 1.1) + 800 * std::sin(40 * t))) +
               noise(rng);
    });
}

class SummaryOfBlock : public ::testing::TestWithParam<BlockCase> {};

TEST_P(SummaryOfBlock, IsThePlainTranscription)
{
    const SampleBlock source = GetParam().make();
    auto parts = std::make_unique<Decomposition>();
    Decompose(source, *parts);
    const StretchSummary fast = Summarize(*parts);
    EXPECT_EQ(CompareSummaries(fast, reference::Summarize(source)), "");
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, SummaryOfBlock,
    ::testing::Values(
        BlockCase{"Silence", [] { return Constant(0); }}, BlockCase{"Constant", [] { return Constant(-1234); }},
        BlockCase{"FullScaleSquare", [] { return BlockOf([](int j) { return (j - 1) / 40 % 2 ? -32768 : 32767; }); }},
        BlockCase{"Impulse", [] { return BlockOf([](int j) { return j == 321 ? 32767 : 0; }); }},
        BlockCase{"Voiced", [] { return Voiced(5); }}, BlockCase{"RandomFullScale", [] { return Seeded(8, 32768); }},
        BlockCase{"RandomQuiet", [] { return Seeded(77, 40); }}),
    [](const auto& row) { return std::string(row.param.name); });

// The table above must reach both outcomes of the N columns, or it would not
// test the search for them.
TEST(SummaryOfBlocks, FindsSomeCountsAndMissesOthers)
{
    auto parts = std::make_unique<Decomposition>();
    Decompose(Voiced(5), *parts);
    const StretchSummary voiced = Summarize(*parts);
    EXPECT_EQ(voiced.loudestHarmonic, 3);
    // ASSERT, because the next line dereferences the optional. A bound of 4 can hold only with the
    // loudest terms first: in harmonic order, 7 and 11 would still be missing after four entries.
    ASSERT_TRUE(voiced.within10Percent[1]);
    EXPECT_LE(*voiced.within10Percent[1], 4) << "three loud harmonics and one softer carry the block";

    Decompose(Seeded(77, 40), *parts);
    const StretchSummary quiet = Summarize(*parts);
    // Uniform values in -40..40 have an rms near 23, so 1 % is about 0.23; rounding a single value
    // to a whole number already errs by about 0.29 rms.
    EXPECT_FALSE(quiet.within1Percent[0]) << "quiet noise: the rounding of each of 320 terms is more than 1 % of it";
    EXPECT_FALSE(quiet.within1Percent[1]);
}

TEST(LoudestHarmonic, TheLowestOfEqualPowers)
{
    SpectrumTables tables;
    tables.Power[0] = 1e9f;  // the mean term is no harmonic
    tables.Power[9] = 5.0f;
    tables.Power[4] = 5.0f;
    tables.Power[300] = 5.0f;
    EXPECT_EQ(LoudestHarmonic(tables), 4);
    // The last entry must be part of the search, and a power only slightly larger must win over
    // the earlier ties.
    tables.Power[320] = 5.5f;
    EXPECT_EQ(LoudestHarmonic(tables), 320);
    EXPECT_EQ(LoudestHarmonic(SpectrumTables{}), 1) << "all silent: the first";
}

TEST(HarmonicAmplitudes, AreTheRootsOfThePowers)
{
    SpectrumTables tables;
    AnalyzeHarmonics(Voiced(2), tables);
    // This array counts from 0 and Power from 1, so harmonic h sits at h - 1.
    std::array<double, HighestHarmonic> amplitudes;
    HarmonicAmplitudes(tables, amplitudes);
    for (int h = 1; h <= HighestHarmonic; ++h)
        ASSERT_EQ(amplitudes[static_cast<std::size_t>(h - 1)], std::sqrt(double(tables.Power[h]))) << h;
}

}  // namespace
