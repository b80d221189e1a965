/*
 * Checks that OrderByAmplitude sorts entries 1 to 320 of a SpectrumTables by falling Power, keeps
 * ties in harmonic order and moves an entry's four cells together. WithKeys builds the input. The
 * parameterized cases compare just the harmonic sequence with a list made by Range and Concat,
 * while the invariant test compares tables bit for bit. The last tests order a real analysis and
 * try SwapCells on values that float equality misjudges.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/analysis.h"
#include "test_support.h"

namespace {

using namespace analysis;
using testing_support::Bits;
using testing_support::SameBits;

// Tables in harmonic order with the given keys and coefficients that identify
// each entry, so that a torn entry shows.
SpectrumTables WithKeys(const std::function<float(int)>& keyOf)
{
    SpectrumTables t;
    for (int k = 0; k <= 320; ++k) {
        t.Harmonic[k] = static_cast<float>(k);
        t.Power[k] = keyOf(k);
        // Entry 3 holds 3.25 and -3.5, so a cell left behind no longer fits its Harmonic.
        t.CosCoef[k] = static_cast<float>(k) + 0.25f;
        t.SinCoef[k] = -static_cast<float>(k) - 0.5f;
    }
    t.CosCoef[400] = 1.0f;  // beyond the range: must stay put
    return t;
}

std::vector<int> HarmonicsInOrder(const SpectrumTables& t)
{
    std::vector<int> order;
    for (int k = 1; k <= 320; ++k)
        order.push_back(static_cast<int>(t.Harmonic[k]));
    return order;
}

std::vector<int> Range(int from, int to, int step = 1)
{
    std::vector<int> v;
    // A negative step counts down, as in Range(320, 1, -1); step must not be 0.
    for (int h = from; step > 0 ? h <= to : h >= to; h += step)
        v.push_back(h);
    return v;
}

std::vector<int> Concat(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct OrderCase {
    const char* name;
    std::function<float(int)> key;
    std::vector<int> expected;
    friend void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }
};

class Ordering : public ::testing::TestWithParam<OrderCase> {};

TEST_P(Ordering, SortsByNonIncreasingKeyStably)
{
    SpectrumTables t = WithKeys(GetParam().key);
    OrderByAmplitude(t);
    EXPECT_EQ(HarmonicsInOrder(t), GetParam().expected);
}

// In TiesKeepHarmonicOrder, k % 3 gives key 2 to 2, 5 .. 320, key 1 to 1, 4 .. 319 and key 0 to 3,
// 6 .. 318, hence three rising runs in that order.
INSTANTIATE_TEST_SUITE_P(
    Keys, Ordering,
    ::testing::Values(OrderCase{"Decreasing", [](int k) { return 321.0f - k; }, Range(1, 320)},
                      OrderCase{"AllEqual", [](int) { return 5.0f; }, Range(1, 320)},
                      OrderCase{"Increasing", [](int k) { return static_cast<float>(k); }, Range(320, 1, -1)},
                      OrderCase{"SecondLargestLast", [](int k) { return k == 319 ? 2.0f :
                                                                        k == 320 ? 1.0f :
                                                                                   0.0f; },
                                Concat({319, 320}, Range(1, 318))},
                      OrderCase{"LargestLast", [](int k) { return k == 320 ? 1.0f : 0.0f; },
                                Concat({320}, Range(1, 319))},
                      OrderCase{"TiesKeepHarmonicOrder", [](int k) { return static_cast<float>(k % 3); },
                                Concat(Concat(Range(2, 320, 3), Range(1, 320, 3)), Range(3, 320, 3))}),
    [](const auto& row) { return row.param.name; });

TEST(OrderingInvariants, MovesWholeEntriesBitForBitAndNeverTouchesEntryZero)
{
    std::mt19937 rng(2024);
    std::uniform_int_distribution<int> small(0, 40);  // many ties
    for (float entryZeroKey : {-1.0f, 0.0f, 1e30f}) {
        // The 320 entries share at most 41 keys from 0 to 20. Entry 0 gets a key below, level with
        // the lowest of, or far above these, and must stay in place each time.
        const SpectrumTables before = WithKeys([&](int k) { return k == 0 ? entryZeroKey : small(rng) * 0.5f; });
        SpectrumTables after = before;
        OrderByAmplitude(after);

        std::vector<int> expected = Range(1, 320);
        // After this, expected[k - 1] is the harmonic due at place k; the strict > leaves ties to
        // the stable sort.
        std::stable_sort(expected.begin(), expected.end(),
                         [&](int a, int b) { return before.Power[a] > before.Power[b]; });
        // Starting from a copy keeps entry 0 and the cells beyond 320 unmoved in the expected
        // table.
        SpectrumTables sorted = before;
        for (int k = 1; k <= 320; ++k) {
            const int from = expected[k - 1];
            sorted.CosCoef[k] = before.CosCoef[from];
            sorted.SinCoef[k] = before.SinCoef[from];
            sorted.Power[k] = before.Power[from];
            sorted.Harmonic[k] = before.Harmonic[from];
        }
        EXPECT_TRUE(SameBits(after, sorted)) << "entry 0 key " << entryZeroKey;
    }
}

TEST(OrderingInvariants, StrongestAnalyzedToneComesFirst)
{
    SampleBlock block;
    // Five full periods over 640 samples make this harmonic 5.
    for (int j = 1; j <= 640; ++j)
        block[j] = static_cast<std::int16_t>(std::lround(10000 * std::cos(5 * j * std::numbers::pi / 320)));
    SpectrumTables t;
    AnalyzeHarmonics(block, t);
    OrderByAmplitude(t);
    EXPECT_EQ(t.Harmonic[1], 5.0f);
    EXPECT_EQ(t.CosCoef[1], 10000.0439453125f);
    EXPECT_EQ(t.Harmonic[0], 0.0f);
}

TEST(SwapCells, ExchangesBitPatterns)
{
    // 0.0f == -0.0f holds and a NaN equals nothing, so the results are compared as bits.
    const float values[] = {-0.0f, 0.0f, testing_support::BitCast<float>(0x7FC01234u),
                            testing_support::BitCast<float>(0x00000001u), 3.5f};
    for (float a : values) {
        for (float b : values) {
            float x = a, y = b;
            SwapCells(x, y);
            EXPECT_EQ(Bits(x), Bits(b));
            EXPECT_EQ(Bits(y), Bits(a));
        }
    }
}

}  // namespace
