/*
 * Reads, filters and limits the text of a number field. ParseSpinText takes decimal or $-prefixed
 * hexadecimal text and gives no value for anything else; SpinValue and RangeCorrectedText build on
 * it. LimitToRange applies the bounds for both typed and stepped values. Nothing here keeps state
 * between calls.
 */
#include "window/spin_text.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace window {
namespace {

constexpr long long IntMax = std::numeric_limits<std::int32_t>::max();
constexpr long long HexMax = std::numeric_limits<std::uint32_t>::max();

int HexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

int DecimalDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') ? u - u'0' : -1;
}

// Digits in the given base; anything else, or a value past max, is no number.
std::optional<long long> ParseDigits(QStringView digits, int base, long long max)
{
    if (digits.isEmpty())
        return std::nullopt;
    long long value = 0;
    for (QChar c : digits) {
        const int d = HexDigit(c);
        // HexDigit serves both bases, so this is where decimal text refuses letters.
        if (d < 0 || d >= base)
            return std::nullopt;
        value = value * base + d;
        // Checked after each digit, so value is at most max before the next multiplication and
        // long long cannot overflow.
        if (value > max)
            return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<int> ParseSpinText(QStringView text)
{
    qsizetype i = 0;
    // Only leading spaces are skipped: " 12" reads as 12, "12 " as no number.
    while (i < text.size() && text[i] == u' ')
        ++i;
    QStringView rest = text.mid(i);
    if (rest.startsWith(u'$')) {
        // Eight hex digits cover the whole 32-bit pattern: $FFFFFFFF is -1.
        const auto bits = ParseDigits(rest.mid(1), 16, HexMax);
        if (!bits)
            return std::nullopt;
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(*bits));
    }
    const bool negative = rest.startsWith(u'-');
    if (negative || rest.startsWith(u'+'))
        rest = rest.mid(1);
    const auto magnitude = ParseDigits(rest, 10, IntMax);
    if (!magnitude)
        return std::nullopt;
    return static_cast<int>(negative ? -*magnitude : *magnitude);
}

int SpinValue(QStringView text, int minValue)
{
    return ParseSpinText(text).value_or(minValue);
}

bool IsAcceptedTypedChar(QChar c, QChar decimalSeparator)
{
    const char16_t u = c.unicode();
    // Tested first, because the control range below, which lets keys such as backspace through,
    // would accept these two as well.
    if (u == u'\r' || u == u'\n')
        return false;
    if (u < 0x20 || u == 0x7f)
        return true;
    return DecimalDigit(c) >= 0 || u == u'+' || u == u'-' || c == decimalSeparator;
}

int LimitToRange(long long value, int minValue, int maxValue)
{
    // A maximum not above the minimum means no range: with 0 and 0, a value of 500 stays 500.
    if (maxValue <= minValue)
        return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<std::int32_t>::min(), IntMax));
    return static_cast<int>(std::clamp<long long>(value, minValue, maxValue));
}

int SteppedValue(int value, int delta, int minValue, int maxValue)
{
    // Widened before adding, since 2147483647 plus 1 would overflow an int.
    return LimitToRange(static_cast<long long>(value) + delta, minValue, maxValue);
}

std::optional<QString> RangeCorrectedText(QStringView text, int minValue, int maxValue)
{
    const std::optional<int> value = ParseSpinText(text);
    if (!value)
        return std::nullopt;
    const int limited = LimitToRange(*value, minValue, maxValue);
    // A value already in range keeps its spelling, so "+5" is not rewritten as "5".
    if (limited == *value)
        return std::nullopt;
    return QString::number(limited);
}

}  // namespace window
