#pragma once

#include <array>
#include <cstdint>

#include "analysis/constants.h"

namespace analysis {

// 640 signed 16-bit samples addressed by position 1..640: position j is both
// the time index of the analysis and the x coordinate of the plot.
class SampleBlock {
public:
    std::int16_t& operator[](int position) { return values_[position - 1]; }
    std::int16_t operator[](int position) const { return values_[position - 1]; }

    auto begin() const { return values_.begin(); }
    auto end() const { return values_.end(); }

    friend bool operator==(const SampleBlock&, const SampleBlock&) = default;

private:
    std::array<std::int16_t, SampleCount> values_{};
};

}  // namespace analysis
