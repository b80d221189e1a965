/*
 * Widens both coefficients before squaring, so large or tiny floats keep their squares midway.
 */
#include "analysis/spectrum_tables.h"

#include "analysis/extended.h"

namespace analysis {

float PowerOf(float cosCoef, float sinCoef)
{
    const Extended c(cosCoef);
    const Extended s(sinCoef);
    return static_cast<float>(c * c + s * s);
}

}  // namespace analysis
