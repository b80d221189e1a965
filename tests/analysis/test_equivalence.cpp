#include <random>
#include <string>

#include <gtest/gtest.h>

#include "analysis/analysis.h"
#include "reference.h"
#include "test_support.h"
#include "tests/support/sanitized.h"

namespace {

using namespace analysis;
using testing_support::SameBits;

// Each pairing of amplitude, ordering and N (60 in all) four times, or once
// in a sanitized build.
constexpr int RandomBlocks = fixtures::SizedForBuild(240, 60);
constexpr int Ns[] = {1, 2, 37, 160, 319, 320};

// The library against the plain transcription, tables and rebuilt samples bit
// for bit: empty when they agree, else the first step that differs.
std::string CommandDiffers(const SampleBlock& source, bool ordered, int n)
{
    SpectrumTables fast, slow;
    AnalyzeHarmonics(source, fast);
    reference::Analyze(source, slow);
    if (!SameBits(fast, slow))
        return "analysis";
    if (ordered) {
        OrderByAmplitude(fast);
        reference::Order(slow);
        if (!SameBits(fast, slow))
            return "ordering";
    }
    SampleBlock fastOut, slowOut;
    Resynthesize(fast, n, fastOut);
    reference::Resynthesize(slow, n, slowOut);
    return fastOut == slowOut ? std::string() : "rebuild, N=" + std::to_string(n);
}

TEST(Equivalence, RandomBlocks)
{
    std::mt19937 rng(640320);
    const int amplitudes[] = {1, 100, 3000, 26000, 32768};
    for (int b = 0; b < RandomBlocks; ++b) {
        const SampleBlock source = testing_support::RandomBlock(rng, amplitudes[b % 5]);
        const bool ordered = (b / 5) % 2 == 1;
        const int n = Ns[(b / 10) % 6];
        ASSERT_EQ(CommandDiffers(source, ordered, n), "") << "block " << b;
    }
}

TEST(Equivalence, ExtremeBlocks)
{
    using testing_support::Alternating;
    using testing_support::Constant;
    const SampleBlock blocks[] = {Constant(32767), Constant(-32768), Alternating(32767), Alternating(-32768),
                                  testing_support::BlockOf([](int j) { return j % 3 ? 32767 : -32768; })};
    for (const SampleBlock& source : blocks)
        for (bool ordered : {false, true})
            for (int n : {1, 320})
                ASSERT_EQ(CommandDiffers(source, ordered, n), "");
}

}  // namespace
