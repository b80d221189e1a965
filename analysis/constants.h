#pragma once

#include <cstddef>

namespace analysis {

inline constexpr const char* WaveFileName = "1.wav";
inline constexpr long WaveDataOffset = 4502;  // byte where the read starts
inline constexpr std::size_t WaveReadSize = 12800;  // bytes read in one request
inline constexpr int SampleCount = 640;
inline constexpr std::size_t TableSize = 6401;
inline constexpr int HarmonicCount = 321;  // harmonics 0..320
inline constexpr int HighestHarmonic = HarmonicCount - 1;

// Extended (x87, 64-bit significand) constants. The angle of product n is
// (n * Factor) * Pi, rounded after each step; Factor is multiplied in, never
// replaced by a division by 320.
inline constexpr long double Factor = 0xc.cccccccccccccccdp-12L;  // nearest to 1/320
inline constexpr long double Pi = 0xc.90fdaa22168c235p-2L;       // nearest to pi

static_assert(sizeof(long double) >= 10 && __LDBL_MANT_DIG__ == 64,
              "the analysis needs the x87 80-bit extended format");

}  // namespace analysis
