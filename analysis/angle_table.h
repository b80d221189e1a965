#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "analysis/constants.h"

namespace analysis {

// An extended value as the sum of two doubles: hi is the double nearest to it
// and lo the remainder, which has at most 11 significant bits, so both are
// exact and their extended sum gives the value back bit for bit. Two 8-byte
// loads and an add cost much less than one 10-byte x87 load.
struct SplitExtended {
    double hi;
    double lo;

    static SplitExtended Of(long double v)
    {
        const double hi = static_cast<double>(v);
        return {hi, static_cast<double>(v - hi)};
    }
    long double Value() const { return static_cast<long double>(hi) + lo; }
};

struct CosSin {
    SplitExtended cos;
    SplitExtended sin;
};

// angle(n) = (n * Factor) * Pi, each product rounded to extended: the angle
// of harmonic h at position j, for the whole-number product n = h * j.
inline long double AngleOf(long double n)
{
    return (n * Factor) * Pi;
}

// cos and sin of angle(h * j) for every harmonic h = 0..320 and position
// j = 1..640, one row per harmonic in position order, so that a command walks
// it front to back. The values are those of cosl and sinl on the same extended
// angle, so reading them is exact, not an approximation; each of the 65615
// distinct products is evaluated once and copied wherever it recurs.
class AngleTable {
public:
    AngleTable();

    // Positions 1..640 of harmonic h at indices 0..639.
    std::span<const CosSin, SampleCount> Row(int harmonic) const
    {
        return std::span<const CosSin, SampleCount>(cells_.data() + static_cast<std::size_t>(harmonic) * SampleCount,
                                                    SampleCount);
    }

    std::size_t Bytes() const { return cells_.size() * sizeof(CosSin); }

private:
    std::vector<CosSin> cells_;
};

// The one table, built on first use; it depends only on the constants.
const AngleTable& SharedAngleTable();

}  // namespace analysis
