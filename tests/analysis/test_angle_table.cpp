#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "analysis/angle_table.h"

namespace {

using namespace analysis;

bool SameExtended(long double a, long double b)
{
    return std::memcmp(&a, &b, 10) == 0;
}

// The fast path is exact only if every cell gives back cosl and sinl of the
// very angle the plain sums use.
TEST(AngleTable, EveryCellIsTheExactCosineAndSine)
{
    const AngleTable& table = SharedAngleTable();
    for (int h = 0; h <= HighestHarmonic; ++h) {
        const auto row = table.Row(h);
        for (int j = 1; j <= SampleCount; ++j) {
            const long double angle = (static_cast<long double>(h * j) * Factor) * Pi;
            ASSERT_TRUE(SameExtended(row[j - 1].cos.Value(), cosl(angle))) << "h=" << h << " j=" << j;
            ASSERT_TRUE(SameExtended(row[j - 1].sin.Value(), sinl(angle))) << "h=" << h << " j=" << j;
        }
    }
}

TEST(AngleTable, SplitKeepsEveryBitOfAwkwardValues)
{
    const long double values[] = {0.0L,
                                  1.0L,
                                  -1.0L,
                                  0x1.fffffffffffffffep-1L,
                                  0x1.0000000000000001p0L,
                                  0x1.23456789abcdef01p-60L,
                                  -0x1.fedcba9876543211p-3L};
    for (long double v : values)
        EXPECT_TRUE(SameExtended(SplitExtended::Of(v).Value(), v)) << static_cast<double>(v);
}

}  // namespace
