#pragma once

#include <QRgb>

namespace drawing {

// A perceptual colour map for levels: CIELAB lightness rising evenly from a
// dark blue-violet through blue, teal and green to a light yellow, so that
// equal steps of level look like equal steps and it reads in grey too.
// fraction 0 is the bottom of the scale, 1 the top; outside is clamped.
QRgb LevelColor(double fraction);

inline constexpr int LevelColorCount = 256;  // distinct colours of the map

}  // namespace drawing
