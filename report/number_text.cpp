#include "report/number_text.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <string>

#include "analysis/constants.h"

namespace report {

namespace {

// Long enough for any float, double or 64-bit integer in its shortest form.
constexpr std::size_t BufferSize = 64;

template <typename T>
void Append(std::string& out, T value)
{
    std::array<char, BufferSize> buffer;
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    static_cast<void>(error);  // cannot fail: the buffer holds every value of T
    out.append(buffer.data(), end);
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

std::string DecibelText(double db)
{
    std::array<char, BufferSize> buffer;
    // -0 + 0 is +0: a scale reaching 0 dB from below says "0", not "-0".
    const int length = std::snprintf(buffer.data(), buffer.size(), "%g", db + 0.0);
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

}  // namespace report
