#include <cmath>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "analysis/angle_table.h"
#include "analysis/angle_values.h"
#include "test_support.h"

namespace {

using namespace analysis;

// The fast path is exact only if every cell gives back the committed value of
// its product bit for bit.
TEST(AngleTable, EveryCellHoldsTheCommittedValue)
{
    const AngleTable& table = SharedAngleTable();
    for (int h = 0; h <= HighestHarmonic; ++h) {
        const auto row = table.Row(h);
        for (int j = 1; j <= SampleCount; ++j) {
            const AngleValue v = AngleValueOf(h * j);
            ASSERT_EQ(row[j - 1].cos.Value().Bits(), v.cos) << "h=" << h << " j=" << j;
            ASSERT_EQ(row[j - 1].sin.Value().Bits(), v.sin) << "h=" << h << " j=" << j;
        }
    }
}

TEST(AngleTable, CellsKeepEveryBitOfAwkwardValues)
{
    const ExtendedBits values[] = {{0x0000, 0x0000000000000000}, {0x3fff, 0x8000000000000000},
                                   {0xbfff, 0x8000000000000000}, {0x3ffe, 0xffffffffffffffff},
                                   {0x3fff, 0x8000000000000001}, {0x3fc3, 0x91a2b3c4d5e6f781},
                                   {0xbffc, 0xff6e5d4c3b2a1909}, {0x8000, 0x0000000000000000}};
    for (const ExtendedBits& v : values)
        EXPECT_EQ(ExtendedCell(Extended::FromBits(v)).Value().Bits(), v) << std::hex << v.mantissa;
}

TEST(AngleValues, CoverEveryProductOfAHarmonicAndAPosition)
{
    int count = 0;
    for (int n = -1; n <= LargestAngleProduct + 1; ++n)
        count += IsAngleProduct(n) ? 1 : 0;
    EXPECT_EQ(count, AngleProductCount);
    EXPECT_TRUE(IsAngleProduct(0));
    EXPECT_TRUE(IsAngleProduct(LargestAngleProduct));
    EXPECT_FALSE(IsAngleProduct(LargestAngleProduct - 1));  // 204799 = 7 * 17 * 1721: no h <= 320 with j <= 640
    EXPECT_THROW(AngleValueOf(LargestAngleProduct + 1), std::out_of_range);
}

// The committed values are today's definition: cosl and sinl of the extended
// angle on an x87. Regenerated here; a C library whose cosl or sinl moves
// shows which angles it moved, and the data stays as it is.
TEST(AngleValues, AreCoslAndSinlOfTheExtendedAnglesOnThisMachine)
{
#if defined(HARMONICS_TEST_HAS_X87)
    using testing_support::BitsOf;
    using testing_support::LongDoubleOf;
    const long double factor = LongDoubleOf(FactorBits);
    const long double pi = LongDoubleOf(PiBits);
    int differing = 0;
    std::ostringstream first;
    for (int n = 0; n <= LargestAngleProduct; ++n) {
        if (!IsAngleProduct(n))
            continue;
        const long double angle = (static_cast<long double>(n) * factor) * pi;
        const AngleValue v = AngleValueOf(n);
        for (const auto& [name, committed, now] :
             {std::tuple{"cos", v.cos, BitsOf(cosl(angle))}, std::tuple{"sin", v.sin, BitsOf(sinl(angle))}}) {
            if (committed == now)
                continue;
            if (++differing <= 10)
                first << "\n  " << name << " of angle(" << n << ") = (" << n << " * Factor) * Pi: committed "
                      << std::hex << committed.signExponent << ':' << committed.mantissa << ", cosl/sinl now give "
                      << now.signExponent << ':' << now.mantissa << std::dec;
        }
    }
    EXPECT_EQ(differing, 0) << "the C library's cosl/sinl differ from the committed values:" << first.str();
#else
    GTEST_SKIP() << "the values are defined by cosl and sinl on an x87";
#endif
}

}  // namespace
