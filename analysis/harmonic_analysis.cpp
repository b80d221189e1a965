#include "analysis/harmonic_analysis.h"

#include <cmath>

namespace analysis {

// C[i] = sum_j x_j/320 cos(ij pi/320), S[i] likewise with sin, j = 1..640,
// each term added to a 32-bit accumulator that is rounded at every step.
void AnalyzeHarmonics(const SampleBlock& source, SpectrumTables& tables)
{
    for (int i = 0; i < HarmonicCount; ++i) {
        float c = 0.0f;
        float s = 0.0f;
        for (int j = 1; j <= SampleCount; ++j) {
            const long double angle = (static_cast<long double>(i * j) * Factor) * Pi;
            const long double w = source[j] * Factor;
            c = static_cast<float>(std::cos(angle) * w + c);
            s = static_cast<float>(std::sin(angle) * w + s);
        }
        tables.CosCoef[i] = c;
        tables.SinCoef[i] = s;
    }
    // The alternation is summed twice over; halving (exact) makes its
    // coefficient the amplitude like every other harmonic's.
    tables.CosCoef[HighestHarmonic] *= 0.5f;
    tables.SinCoef[HighestHarmonic] *= 0.5f;

    for (int i = 0; i < HarmonicCount; ++i) {
        const long double c = tables.CosCoef[i];
        const long double s = tables.SinCoef[i];
        tables.Power[i] = static_cast<float>(c * c + s * s);
        tables.Harmonic[i] = static_cast<float>(i);
    }
}

}  // namespace analysis
