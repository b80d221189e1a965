#pragma once

#include <cstdint>

#include "analysis/constants.h"
#include "analysis/extended_bits.h"

namespace analysis {

// The angles the core evaluates are angle(n) = (n * Factor) * Pi, each product
// rounded to extended, for the whole-number products n = h * j of a harmonic
// h = 0..320 and a position j = 1..640: 65615 distinct n. Their cosines and
// sines are data, generated once by tools/make_angle_values from cosl and sinl
// on an x87 and committed, so that no result depends on a C library.
inline constexpr int LargestAngleProduct = HighestHarmonic * SampleCount;
inline constexpr int AngleProductCount = 65615;

// True for the n that are some h * j above.
bool IsAngleProduct(int n);

struct AngleValue {
    ExtendedBits cos;
    ExtendedBits sin;
};

// cos(angle(n)) and sin(angle(n)); n must be an angle product.
AngleValue AngleValueOf(int n);

namespace detail {
// The committed data: for the products in ascending order, the cosine's and
// then the sine's significand and sign-exponent.
extern const std::uint64_t AngleMantissas[2 * AngleProductCount];
extern const std::uint16_t AngleSignExponents[2 * AngleProductCount];
}  // namespace detail

}  // namespace analysis
