#pragma once

#include "analysis/spectrum_tables.h"

namespace analysis {

// One entry of the tables as a sinusoid: the four cells as they are, and
// what they mean, so that the term is amplitude * cos(angle - phase).
struct Term {
    int entry = 0;
    float harmonic = 0.0f;
    float cos = 0.0f;
    float sin = 0.0f;
    float power = 0.0f;
    double frequencyHz = 0.0;  // double(Harmonic) * rate / 640
    double amplitude = 0.0;    // sqrt(double(Power))
    double phaseDeg = 0.0;     // Atan2Degrees(double(SinCoef), double(CosCoef)), analysis/elementary.h
};

Term TermOf(const SpectrumTables& tables, int entry, int rate);

}  // namespace analysis
