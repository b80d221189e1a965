#include "report/number_text.h"

#include <array>
#include <charconv>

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

}  // namespace report
