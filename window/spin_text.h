#pragma once

#include <optional>

#include <QChar>
#include <QString>
#include <QStringView>

// The text rules of the spin edit, kept free of widgets so they can be checked
// one text at a time.
namespace window {

// Leading blanks, then an optional sign and decimal digits, or "$" and
// hexadecimal digits, up to the end. Anything else is not an integer.
std::optional<int> ParseSpinText(QStringView text);

// What the control reports as its value: a non-integer text counts as minValue.
int SpinValue(QStringView text, int minValue);

// Whether typing may insert c: digits, signs, the decimal separator and control
// keys. Other characters could only spoil the number; Enter is refused so that
// it never reaches a default button and starts a command.
bool IsAcceptedTypedChar(QChar c, QChar decimalSeparator);

// value within [minValue, maxValue], or within the 32-bit range when
// maxValue <= minValue. Equal limits are how the control is told to have none;
// inverted ones leave no value inside, so they count as none too rather than
// asking std::clamp for an empty range.
int LimitToRange(long long value, int minValue, int maxValue);

// value + delta, kept within the limits.
int SteppedValue(int value, int delta, int minValue, int maxValue);

// The text that leaving the control puts in place of text, if any: only an
// integer outside the limits is replaced, by the nearer limit.
std::optional<QString> RangeCorrectedText(QStringView text, int minValue, int maxValue);

}  // namespace window
