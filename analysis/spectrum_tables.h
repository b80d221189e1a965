#pragma once

#include <array>

#include "analysis/constants.h"

namespace analysis {

// One index across the four columns is one sinusoid. Columns rather than an
// array of entries: the analysis fills each in one sweep and the ordering swaps
// cells bit for bit. Entries past 320 stay +0.0, so a rebuild that reads them
// adds nothing.
struct SpectrumTables {
    std::array<float, TableSize> CosCoef{};
    std::array<float, TableSize> SinCoef{};
    std::array<float, TableSize> Power{};     // CosCoef^2 + SinCoef^2, the ordering key
    std::array<float, TableSize> Harmonic{};  // cycles over the 640 samples
};

// P = C^2 + S^2, each product and the sum rounded to extended, then to float:
// the analysis and an edit form the ordering key alike.
float PowerOf(float cosCoef, float sinCoef);

}  // namespace analysis
