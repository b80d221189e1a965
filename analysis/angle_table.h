#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "analysis/constants.h"
#include "analysis/extended.h"

namespace analysis {

struct CosSin {
    ExtendedCell cos;
    ExtendedCell sin;
};

// cos and sin of angle(h * j) for every harmonic h = 0..320 and position
// j = 1..640, one row per harmonic in position order, so that a command walks
// it front to back. Each cell holds the committed value of its product (see
// angle_values.h) exactly.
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
