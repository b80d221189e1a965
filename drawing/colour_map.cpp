#include "drawing/colour_map.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace drawing {

namespace {

// The path through CIELAB (D65): lightness, hue angle in degrees and chroma at
// either end; chroma dips in the middle, where blue-green leaves the sRGB gamut
// soonest. Chosen so that no colour of the path is clipped.
constexpr double LightnessLow = 20.0;
constexpr double LightnessHigh = 92.0;
constexpr double HueLow = 290.0;
constexpr double HueHigh = 100.0;
constexpr double ChromaLow = 30.0;
constexpr double ChromaHigh = 72.0;
constexpr double ChromaDip = 20.0;

// D65 white and the sRGB matrix.
constexpr double WhiteX = 0.95047;
constexpr double WhiteZ = 1.08883;

// The inverse of CIELAB's f.
double LabInverse(double t)
{
    constexpr double Epsilon = 6.0 / 29.0;
    return t > Epsilon ? t * t * t : 3.0 * Epsilon * Epsilon * (t - 4.0 / 29.0);
}

// Linear light to an 8-bit sRGB value.
int Encode(double linear)
{
    const double c = std::clamp(linear, 0.0, 1.0);
    const double v = c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
    return static_cast<int>(std::lround(255.0 * v));
}

// (L, a, b) -> XYZ -> linear sRGB -> sRGB
QRgb FromLab(double lightness, double a, double b)
{
    const double fy = (lightness + 16.0) / 116.0;
    const double x = WhiteX * LabInverse(fy + a / 500.0);
    const double y = LabInverse(fy);
    const double z = WhiteZ * LabInverse(fy - b / 200.0);
    const double r = 3.2406 * x - 1.5372 * y - 0.4986 * z;
    const double g = -0.9689 * x + 1.8758 * y + 0.0415 * z;
    const double bl = 0.0557 * x - 0.2040 * y + 1.0570 * z;
    return qRgb(Encode(r), Encode(g), Encode(bl));
}

// Colour i of the map: t = i / 255 along the path.
QRgb PathColor(int i)
{
    const double t = double(i) / (LevelColorCount - 1);
    const double lightness = LightnessLow + (LightnessHigh - LightnessLow) * t;
    const double hue = (HueLow + (HueHigh - HueLow) * t) * std::numbers::pi / 180.0;
    const double chroma = ChromaLow + (ChromaHigh - ChromaLow) * t - ChromaDip * std::sin(std::numbers::pi * t);
    return FromLab(lightness, chroma * std::cos(hue), chroma * std::sin(hue));
}

const std::array<QRgb, LevelColorCount>& Table()
{
    static const std::array<QRgb, LevelColorCount> table = [] {
        std::array<QRgb, LevelColorCount> colors{};
        for (int i = 0; i < LevelColorCount; ++i)
            colors[static_cast<std::size_t>(i)] = PathColor(i);
        return colors;
    }();
    return table;
}

}  // namespace

QRgb LevelColor(double fraction)
{
    const double f = std::isnan(fraction) ? 0.0 : std::clamp(fraction, 0.0, 1.0);
    const auto i = static_cast<std::size_t>(std::lround(f * (LevelColorCount - 1)));
    return Table()[i];
}

}  // namespace drawing
