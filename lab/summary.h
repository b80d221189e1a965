#pragma once

#include <QString>

#include "analysis/shaping.h"
#include "analysis/sweep.h"

namespace lab {

// The status line, e.g. "N = 12 of 320, by amplitude: RMS error 231.5, largest error 807",
// with the switches and the edits counted while any is in force ("..., by amplitude,
// 2 muted: ...", "1 soloed", "3 edited"). Numbers follow the window's one rule
// (ScreenNumber): the locale's separators.
QString SummaryLine(int n, analysis::Order order, const analysis::SweepPoint& point,
                    const analysis::Shaping& shaping = {});

}  // namespace lab
