#pragma once

#include <bit>
#include <cstdint>
#include <functional>
#include <random>

#include "analysis/analysis.h"

namespace testing_support {

inline analysis::SampleBlock BlockOf(const std::function<int(int)>& sampleAt)
{
    analysis::SampleBlock block;
    for (int j = 1; j <= analysis::SampleCount; ++j)
        block[j] = static_cast<std::int16_t>(sampleAt(j));
    return block;
}

inline analysis::SampleBlock Constant(int value)
{
    return BlockOf([value](int) { return value; });
}

// value at even positions, -value at odd ones
inline analysis::SampleBlock Alternating(int value)
{
    return BlockOf([value](int j) { return j % 2 == 0 ? value : -value; });
}

inline analysis::SampleBlock RandomBlock(std::mt19937& rng, int amplitude)
{
    std::uniform_int_distribution<int> dist(-amplitude, amplitude - (amplitude == 32768 ? 1 : 0));
    return BlockOf([&](int) { return dist(rng); });
}

inline std::uint32_t Bits(float f)
{
    return std::bit_cast<std::uint32_t>(f);
}

// Bit-for-bit equality of all four columns over the whole table.
inline bool SameBits(const analysis::SpectrumTables& a, const analysis::SpectrumTables& b)
{
    for (std::size_t e = 0; e < analysis::TableSize; ++e)
        if (Bits(a.CosCoef[e]) != Bits(b.CosCoef[e]) || Bits(a.SinCoef[e]) != Bits(b.SinCoef[e]) ||
            Bits(a.Power[e]) != Bits(b.Power[e]) || Bits(a.Harmonic[e]) != Bits(b.Harmonic[e]))
            return false;
    return true;
}

}  // namespace testing_support
