// The shortest text made without std::to_chars, as a standard library that
// lacks it (emscripten's) needs, against std::to_chars itself.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "report/number_text.h"

namespace {

// Called without a format or precision, to_chars gives the shortest text that reads back as the
// same value. It writes no terminating zero, so the length comes from result.ptr. The buffer has
// room to spare: the longest such text of a double, like -2.2250738585072014e-308, has 24
// characters.
template <typename T>
std::string ToChars(T value)
{
    std::array<char, 64> buffer;
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

// memcpy is the defined way to reuse the bits as another type. It reads sizeof(T) bytes, so Bits
// must be at least that wide.
template <typename T, typename Bits>
T FromBits(Bits bits)
{
    T value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Empty text means that both agree. Comparing the result with "" makes a failing check print both
// texts.
template <typename T>
std::string Mismatch(T value)
{
    const std::string expected = ToChars(value);
    const std::string actual = report::ShortestText(value);
    return actual == expected ? std::string() : "to_chars " + expected + ", ShortestText " + actual;
}

TEST(ShortestText, EqualsToCharsOnEdgesOfFloatAndDouble)
{
    // Among these are the largest float, the smallest normal one and the smallest subnormal one.
    // Others lie near the change of notation: 100000 becomes 1e+05, which is one character
    // shorter.
    const float floats[] = {
        0.0f,          -0.0f,           0.1f,     1.0f,  10.0f,    1e7f,         1.5e-7f,   123456.79f, 0.3f,
        3.4028235e38f, 1.17549435e-38f, 1.4e-45f, -7.5f, 65536.0f, 9.999999e-5f, 100000.0f, 1e-5f};
    for (const float f : floats)
        EXPECT_EQ(Mismatch(f), "") << f;
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so the literal is already rounded
    // to 9007199254740992.
    const double doubles[] = {0.0,
                              -0.0,
                              0.1,
                              1.0,
                              10.0,
                              1e21,
                              1e22,
                              1e-7,
                              5e-324,
                              2.2250738585072014e-308,
                              1.7976931348623157e308,
                              180.0,
                              1619.1640315105508,
                              9007199254740993.0,
                              0.3,
                              123456789012345680.0,
                              1e-5,
                              1e16,
                              1e15};
    for (const double d : doubles)
        EXPECT_EQ(Mismatch(d), "") << d;
    // Powers of two, where the rounding interval is lopsided.
    for (int e = -149; e <= 127; ++e)
        EXPECT_EQ(Mismatch(std::ldexp(1.0f, e)), "") << e;
    // 2^-1074 is the smallest subnormal double and 2^1023 the largest power of two a double holds.
    // The float loop's -149 and 127 are the same two ends for float.
    for (int e = -1074; e <= 1023; ++e)
        EXPECT_EQ(Mismatch(std::ldexp(1.0, e)), "") << e;
    EXPECT_EQ(report::ShortestText(std::numeric_limits<double>::infinity()), "inf");
    EXPECT_EQ(report::ShortestText(-std::numeric_limits<float>::infinity()), "-inf");
}

TEST(ShortestText, EqualsToCharsOnRandomBitPatterns)
{
    // The fixed seed makes every run test the same values, so a failure can be repeated.
    std::mt19937_64 random(20261216);
    constexpr int Cases = 50000;
    int floatsWrong = 0;
    int doublesWrong = 0;
    std::string first;
    for (int i = 0; i < Cases; ++i) {
        // The cast keeps the low 32 bits of the draw. Random bits, unlike random numbers from a
        // range, spread the values over all exponents, tiny and huge alike.
        const auto f = FromBits<float>(static_cast<std::uint32_t>(random()));
        const auto d = FromBits<double>(random());
        // NaNs turn up among random bits and are left out of the comparison.
        if (!std::isnan(f) && !Mismatch(f).empty()) {
            if (floatsWrong++ == 0)
                first = Mismatch(f);
        }
        if (!std::isnan(d) && !Mismatch(d).empty()) {
            // The increment stands to the left of &&, so each mismatch is counted even when first
            // already holds a text.
            if (doublesWrong++ == 0 && first.empty())
                first = Mismatch(d);
        }
    }
    EXPECT_EQ(floatsWrong, 0) << first;
    EXPECT_EQ(doublesWrong, 0) << first;
}

// A share of the signal as a percentage: whole from 10 % up, one decimal
// below, "< 0.1 %" for what would round to nothing, 0 for nothing or nonsense.
TEST(PercentText, RoundsToWholePercentsOrTenths)
{
    // 0.2149 is 21.49 % and rounds to 21, while 0.2151 rounds to 22. 0.0996 is 9.96 %, which makes
    // 10.0 in tenths and so is written whole, as "10 %". 0.00049 is 0.049 %, less than half a
    // tenth, and gets the "<" form; 0.00051 just rounds up to 0.1.
    const struct {
        double share;
        const char* text;
    } cases[] = {{0.21, "21 %"},
                 {0.2149, "21 %"},
                 {0.2151, "22 %"},
                 {0.0996, "10 %"},
                 {0.0994, "9.9 %"},
                 {0.025, "2.5 %"},
                 {0.00049, "< 0.1 %"},
                 {0.0, "0 %"},
                 {1.5, "150 %"},
                 {-0.1, "0 %"},
                 {std::numeric_limits<double>::quiet_NaN(), "0 %"},
                 {0.00051, "0.1 %"}};
    for (const auto& c : cases)
        EXPECT_EQ(report::PercentText(c.share), c.text) << c.share;
    EXPECT_EQ(report::PercentOf(0.0994), (report::Percent{9.9, 1, false}));
    // 0.03 % would round to 0.0, so the value is raised to 0.1 and the last field is true.
    EXPECT_EQ(report::PercentOf(0.0003), (report::Percent{0.1, 1, true}));
}

// Times in picture titles: to the millisecond, the shortest text, a stretch as a range.
TEST(SecondsText, RoundsToTheMillisecond)
{
    struct Case {
        double seconds;
        const char* text;
    };
    // Rounding comes before trailing zeros are dropped: 59.9999 becomes 60.000 and then "60".
    // Negative zero loses its sign.
    for (const Case c : {Case{0.0, "0"}, Case{-0.0, "0"}, Case{0.5, "0.5"}, Case{1.2344, "1.234"},
                         Case{1.2345678, "1.235"}, Case{12.0, "12"}, Case{59.9999, "60"}, Case{3600.25, "3600.25"}})
        EXPECT_EQ(report::SecondsText(c.seconds), c.text) << c.seconds;
    struct Stretch {
        long long start;
        int rate;
        const char* text;
    };
    // The stretch is 640 samples long, 0.08 s at 8000 Hz. From 3001 it runs from 0.375125 s to
    // 3641 / 8000 = 0.455125 s, and each end is rounded by itself. At 44100 Hz, 640 samples last
    // 0.0145 s, so the end is 1.015.
    for (const Stretch c : {Stretch{0, 8000, "0\u20130.08 s"}, Stretch{3001, 8000, "0.375\u20130.455 s"},
                            Stretch{44100, 44100, "1\u20131.015 s"}})
        EXPECT_EQ(report::StretchTimeText(c.start, c.rate), c.text) << c.start << " at " << c.rate;
}

}  // namespace
