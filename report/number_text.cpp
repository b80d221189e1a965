#include "report/number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

#include "analysis/constants.h"

namespace report {

namespace {

// Long enough for any float, double or 64-bit integer in its shortest form.
constexpr std::size_t BufferSize = 64;

template <typename T>
T Parse(const char* text)
{
    if constexpr (std::is_same_v<T, float>)
        return std::strtof(text, nullptr);
    else
        return std::strtod(text, nullptr);
}

// digits (no point) times 10^(exponent - digits + 1), the shortest text of
// magnitude, written as to_chars writes it: plain when that is no longer than
// the scientific form (a whole number then with all its exact digits, as
// printf's %.0f gives them), else d[.ddd]e+XX with at least two exponent digits.
std::string Written(bool negative, const std::string& digits, int exponent, double magnitude)
{
    const int count = static_cast<int>(digits.size());
    std::string plain;
    if (exponent >= count - 1) {
        char exact[BufferSize * 8];
        std::snprintf(exact, sizeof exact, "%.0f", magnitude);
        plain = exact;
    } else if (exponent >= 0) {
        plain = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + '.' +
                digits.substr(static_cast<std::size_t>(exponent + 1));
    } else {
        plain = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    std::string scientific = digits.substr(0, 1);
    if (count > 1)
        scientific += '.' + digits.substr(1);
    char tail[16];
    std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    scientific += tail;
    const std::string& shorter = scientific.size() < plain.size() ? scientific : plain;
    return (negative ? "-" : "") + shorter;
}

// The p-digit decimal "d.ddd" * 10^exponent of mantissa m (p digits).
std::string Candidate(long long mantissa, int exponent)
{
    char text[BufferSize];
    std::snprintf(text, sizeof text, "%llde%d", mantissa, exponent);
    return text;
}

}  // namespace

// The fewest significant digits that read back to value, and of those the
// nearest to it: at each length p the correctly rounded p digits (printf's
// %.*e), or, where the value's rounding interval is lopsided (at a power of
// two), the p-digit neighbour on the wider side.
template <typename T>
std::string ShortestText(T value)
{
    if (std::isnan(value))
        return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    const bool negative = std::signbit(value);
    const T magnitude = std::fabs(value);
    if (magnitude == 0)
        return negative ? "-0" : "0";
    constexpr int MostDigits = std::numeric_limits<T>::max_digits10;
    for (int p = 1; p <= MostDigits; ++p) {
        char text[BufferSize];
        std::snprintf(text, sizeof text, "%.*e", p - 1, static_cast<double>(magnitude));
        const char* e = std::strchr(text, 'e');
        const int exponent = std::atoi(e + 1);
        std::string digits;
        for (const char* c = text; c < e; ++c)
            if (*c != '.')
                digits += *c;
        const long long rounded = std::atoll(digits.c_str());
        const int scale = exponent - p + 1;
        if (Parse<T>(Candidate(rounded, scale).c_str()) == magnitude)
            return Written(negative, digits, exponent, static_cast<double>(magnitude));
        // The neighbour toward the value, when it still has p digits.
        const bool above = Parse<T>(Candidate(rounded, scale).c_str()) < magnitude;
        const long long neighbour = above ? rounded + 1 : rounded - 1;
        const std::string other = std::to_string(neighbour);
        if (static_cast<int>(other.size()) == p && Parse<T>(Candidate(neighbour, scale).c_str()) == magnitude)
            return Written(negative, other, exponent, static_cast<double>(magnitude));
    }
    return {};  // not reached: max_digits10 digits always read back
}

template std::string ShortestText<float>(float);
template std::string ShortestText<double>(double);

namespace {

template <typename T>
void Append(std::string& out, T value)
{
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    std::array<char, BufferSize> buffer;
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    static_cast<void>(error);  // cannot fail: the buffer holds every value of T
    out.append(buffer.data(), end);
#else
    if constexpr (std::is_integral_v<T>)
        out += std::to_string(value);
    else
        out += ShortestText(value);
#endif
}

}  // namespace

void AppendShortest(std::string& out, float value)
{
    Append(out, value);
}
void AppendShortest(std::string& out, double value)
{
    Append(out, value);
}
void AppendInteger(std::string& out, long long value)
{
    Append(out, value);
}

std::string NoStretchText(long long from, long long to)
{
    return "frames " + std::to_string(from) + ".." + std::to_string(to) + " hold no stretch of " +
           std::to_string(analysis::SampleCount) + " frames";
}

std::string Counted(long long count, std::string_view one, std::string_view many)
{
    std::string text;
    AppendInteger(text, count);
    text += ' ';
    text += count == 1 ? one : many;
    return text;
}

std::string SecondsText(double seconds)
{
    constexpr double PerSecond = 1000.0;
    std::string text;
    // -0 + 0 is +0: the start of a file is "0", not "-0".
    AppendShortest(text, std::round(seconds * PerSecond) / PerSecond + 0.0);
    return text;
}

std::string TimeRangeText(long long from, long long to, int rate)
{
    return SecondsText(static_cast<double>(from) / rate) + "\u2013" + SecondsText(static_cast<double>(to) / rate) +
           " s";
}

std::string StretchTimeText(long long start, int rate)
{
    return TimeRangeText(start, start + analysis::SampleCount, rate);
}

std::string DecibelText(double db)
{
    std::array<char, BufferSize> buffer;
    // -0 + 0 is +0: a scale reaching 0 dB from below says "0", not "-0".
    const int length = std::snprintf(buffer.data(), buffer.size(), "%g", db + 0.0);
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

Percent PercentOf(double share)
{
    constexpr double WholeFrom = 10.0;  // percents from here on need no decimal
    constexpr double Tenths = 10.0;
    const double percent = std::isfinite(share) && share > 0.0 ? share * 100.0 : 0.0;
    const double inTenths = std::round(percent * Tenths) / Tenths;
    if (inTenths >= WholeFrom)
        return {std::round(percent), 0, false};
    if (inTenths == 0.0 && percent > 0.0)
        return {1.0 / Tenths, 1, true};
    if (percent == 0.0)
        return {0.0, 0, false};
    return {inTenths, 1, false};
}

std::string PercentText(double share)
{
    const Percent percent = PercentOf(share);
    std::array<char, BufferSize> buffer;
    const int length = std::snprintf(buffer.data(), buffer.size(), "%s%.*f %%", percent.below ? "< " : "",
                                     percent.decimals, percent.value);
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

}  // namespace report
