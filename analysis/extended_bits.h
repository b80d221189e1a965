#pragma once

#include <cstdint>

namespace analysis {

// One extended value as the x87 stores it: bit 15 of signExponent the sign,
// bits 0..14 the biased exponent, and a 64-bit significand whose top bit is
// the integer bit. Plain data, the same on every target.
struct ExtendedBits {
    std::uint16_t signExponent = 0;
    std::uint64_t mantissa = 0;

    friend bool operator==(const ExtendedBits&, const ExtendedBits&) = default;
};

}  // namespace analysis
