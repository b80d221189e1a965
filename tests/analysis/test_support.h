#pragma once

#include <cstdint>
#include <cstring>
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

// Whether this machine's long double is the x87 format: only there can a test
// compare with the hardware and with the C library's cosl and sinl.
#if (defined(__x86_64__) || defined(__i386__)) && __LDBL_MANT_DIG__ == 64
#define HARMONICS_TEST_HAS_X87 1

inline long double LongDoubleOf(analysis::ExtendedBits bits)
{
    long double v = 0.0L;
    std::memcpy(&v, &bits.mantissa, sizeof bits.mantissa);
    std::memcpy(reinterpret_cast<unsigned char*>(&v) + sizeof bits.mantissa, &bits.signExponent,
                sizeof bits.signExponent);
    return v;
}

inline analysis::ExtendedBits BitsOf(long double v)
{
    analysis::ExtendedBits bits;
    std::memcpy(&bits.mantissa, &v, sizeof bits.mantissa);
    std::memcpy(&bits.signExponent, reinterpret_cast<const unsigned char*>(&v) + sizeof bits.mantissa,
                sizeof bits.signExponent);
    return bits;
}
#endif

// std::bit_cast where a C++ library lacks it (emscripten's).
template <typename To, typename From>
inline To BitCast(const From& from)
{
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

inline std::uint32_t Bits(float f)
{
    return BitCast<std::uint32_t>(f);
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
