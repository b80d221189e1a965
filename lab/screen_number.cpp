#include "lab/screen_number.h"

#include <cmath>

namespace lab {

QString ScreenNumber(double value, int decimals, const QLocale& locale)
{
    // A value that rounds to zero is shown as 0, not as "-0.0".
    const double unit = std::pow(10.0, -decimals) / 2;
    if (std::abs(value) < unit)
        value = 0.0;
    return locale.toString(value, 'f', decimals);
}

QString ScreenNumber(long long value, const QLocale& locale)
{
    return locale.toString(value);
}

}  // namespace lab
