#pragma once

#include <array>

#include "analysis/constants.h"

namespace analysis {

// Four parallel columns; one index across them is one sinusoid. Only entries
// 0..320 are ever written, the rest stay +0.0.
struct SpectrumTables {
    std::array<float, TableSize> CosCoef{};
    std::array<float, TableSize> SinCoef{};
    std::array<float, TableSize> Power{};     // CosCoef^2 + SinCoef^2, the ordering key
    std::array<float, TableSize> Harmonic{};  // cycles over the 640 samples
};

}  // namespace analysis
