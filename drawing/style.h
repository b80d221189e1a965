#pragma once

#include <QColor>
#include <QFont>
#include <QRgb>

namespace drawing {

// Every trace, bar and marker is painted in one of these, without
// antialiasing, so a pixel test can look for the exact colour.
inline constexpr QRgb SourceColor = qRgb(0, 0, 0);
inline constexpr QRgb RebuildColor = qRgb(0, 0, 255);
inline constexpr QRgb ResidualColor = qRgb(255, 0, 0);
inline constexpr QRgb HighlightColor = qRgb(255, 140, 0);  // harmonics in use, the N marker, the stretch
inline constexpr QRgb OtherHarmonicColor = qRgb(175, 175, 175);
inline constexpr QRgb MutedColor = qRgb(190, 30, 45);  // hatching and outline of a muted bar
inline constexpr QRgb SoloColor = qRgb(0, 140, 130);   // outline of a soloed bar
inline constexpr QRgb ByHarmonicCurveColor = qRgb(0, 130, 0);
inline constexpr QRgb ByAmplitudeCurveColor = qRgb(170, 0, 170);
inline constexpr QRgb EnvelopeColor = qRgb(60, 60, 60);
inline constexpr QRgb BandColor = qRgb(255, 226, 184);  // the stretch's fill behind the envelope
inline constexpr QRgb BackgroundColor = qRgb(255, 255, 255);
inline constexpr QRgb AxisColor = qRgb(90, 90, 90);
inline constexpr QRgb GridColor = qRgb(228, 228, 228);
inline constexpr QRgb TextColor = qRgb(0, 0, 0);
inline constexpr QRgb UnreadableColor = qRgb(160, 60, 60);  // the hatching over frames a file could not give

// Text size for one drawing; margins and tick lengths grow with it, so the
// same plot reads well in a small view and on a slide.
inline constexpr int DefaultFontPixelSize = 12;

struct PlotStyle {
    int fontPixelSize = DefaultFontPixelSize;
    int lineWidth = 1;  // of the traces and curves, in pixels
};

QFont PlotFont(const PlotStyle& style);
// The default style with its text scaled by factor (1 is the default; a view
// zoomed for a room's back row takes 2), never below one pixel.
PlotStyle ScaledStyle(double factor);

}  // namespace drawing
