#pragma once

#include <optional>

#include <QString>

#include "analysis/shaping.h"
#include "analysis/sweep.h"

namespace lab {

// The status line, e.g. "N = 12 of 320, by amplitude: RMS error 231.5, largest error 807",
// with the switches and the edits counted while any is in force ("..., by amplitude,
// 2 muted: ...", "1 soloed", "3 edited"). Numbers follow the window's one rule
// (ScreenNumber): the locale's separators. The error as a share of the
// signal's RMS (document::Session::ErrorShare) follows after a semicolon,
// "...; 21 % of the signal", rounded as report::PercentOf says; scripts and
// screen readers read the part before it, which stays as it was.
QString SummaryLine(int n, analysis::Order order, const analysis::SweepPoint& point,
                    const analysis::Shaping& shaping = {}, std::optional<double> errorShare = std::nullopt);

// "21 %", "< 0.1 %": a share as the window shows it.
QString PercentOnScreen(double share);

}  // namespace lab
