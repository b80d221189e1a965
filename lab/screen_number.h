#pragma once

#include <QLocale>
#include <QString>

namespace lab {

// The one rule for every number the window shows: the locale's digits, decimal
// separator, minus sign and grouping (none in the C locale), with a fixed
// number of decimals per kind of number. What goes to files is written
// elsewhere, in full precision with "." and no grouping; what goes to the
// clipboard in full precision with the locale's decimal separator alone.
QString ScreenNumber(double value, int decimals, const QLocale& locale = QLocale());
QString ScreenNumber(long long value, const QLocale& locale = QLocale());

}  // namespace lab
