#pragma once

#include <string>
#include <string_view>

namespace report {

// The shortest decimal that reads back to the same value (std::to_chars):
// 0.1f gives "0.1", not the double nearest to it.
void AppendShortest(std::string& out, float value);
void AppendShortest(std::string& out, double value);
void AppendInteger(std::string& out, long long value);

// The same text worked out with printf and strtod alone, for a standard library
// without std::to_chars for floating point (emscripten's): AppendShortest uses
// it there, and a test holds it to std::to_chars where both exist.
template <typename T>
std::string ShortestText(T value);
extern template std::string ShortestText<float>(float);
extern template std::string ShortestText<double>(double);

// "1 frame", "2 frames": a count and its noun in the number the count asks for.
std::string Counted(long long count, std::string_view one, std::string_view many);

// "frames 10..20 hold no stretch of 640 frames": a range too short for any stretch.
std::string NoStretchText(long long from, long long to);

// A time in seconds rounded to the millisecond, in its shortest form, zero
// without a sign: "0.5", "1.234", "12".
std::string SecondsText(double seconds);

// "1.234–1.314 s": the time from frame from to frame to at rate.
std::string TimeRangeText(long long from, long long to, int rate);
// The time the stretch of 640 frames from frame start covers at rate.
std::string StretchTimeText(long long start, int rate);

// A level in decibels to six significant digits, zero without a sign: "-100", "0", "-43.3".
std::string DecibelText(double db);

// A share (0.21 for 21 %) as the percentage to show: whole percents from
// 10 % up, one decimal below that; a share above 0 too small for the one
// decimal is shown as below its least step (below, value 0.1). Negative or
// not finite shares are taken as 0.
struct Percent {
    double value = 0.0;  // already rounded to decimals
    int decimals = 0;
    bool below = false;  // "< value %"
    friend bool operator==(const Percent&, const Percent&) = default;
};
Percent PercentOf(double share);

// PercentOf written with "." : "21 %", "2.5 %", "< 0.1 %", "0 %".
std::string PercentText(double share);

}  // namespace report
