#pragma once

#include <cstddef>

#include "analysis/extended_bits.h"

namespace analysis {

inline constexpr const char* WaveFileName = "1.wav";
inline constexpr long WaveDataOffset = 4502;        // byte where the read starts
inline constexpr std::size_t WaveReadSize = 12800;  // bytes read in one request
// The shortest file that delivers the whole stretch.
inline constexpr std::size_t WaveMinimumSize = WaveDataOffset + WaveReadSize;
// Sample j is the little-endian word at FirstSampleByte + SampleStride * (j - 1):
// every second word of the stretch, from its second one.
inline constexpr long FirstSampleByte = WaveDataOffset + 2;
inline constexpr long SampleStride = 4;
inline constexpr int SampleCount = 640;
// One entry per 16-bit word of the stretch plus the mean term, so a rebuild may
// ask for any N up to 6400 and read zeros past entry 320 instead of overrunning.
inline constexpr std::size_t TableSize = WaveReadSize / 2 + 1;
static_assert(TableSize == 6401);
inline constexpr int HarmonicCount = 321;  // harmonics 0..320
inline constexpr int HighestHarmonic = HarmonicCount - 1;

// Extended (64-bit significand) constants, as their bits. Angles are
// (n * Factor) * Pi with a rounding after each step, so Factor must stay a
// multiplication: a division by 320 rounds differently and moves results by a bit.
inline constexpr ExtendedBits FactorBits{0x3ff6, 0xcccccccccccccccd};  // nearest to 1/320
inline constexpr ExtendedBits PiBits{0x4000, 0xc90fdaa22168c235};      // nearest to pi

}  // namespace analysis
