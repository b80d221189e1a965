#pragma once

#include <functional>
#include <span>
#include <vector>

#include <QPainter>
#include <QPolygon>
#include <QRect>
#include <QRectF>
#include <QRgb>
#include <QString>

#include "analysis/constants.h"
#include "drawing/style.h"

// What the four plots share: where the data area sits in the rect, ticks,
// axis text and the legend. Private to the library.
namespace drawing::detail {

inline constexpr QRgb ZeroLineColor = qRgb(160, 160, 160);

struct Margins {
    bool secondaryAxis = false;  // a second axis above the area (ms or Hz)
};

// What the left axis writes: harmonic numbers take a fixed margin; values
// (up to five digits and a sign) a margin measured in the plot's font, which
// needs a QGuiApplication.
enum class LeftAxis { Harmonics, Values };

// The data area inside rect: room for a header line (caption and legend),
// the optional top axis, tick labels and axis titles.
QRect DataArea(const QRectF& rect, const PlotStyle& style, bool secondaryAxis, LeftAxis left = LeftAxis::Values);

// About count steps of 1, 2 or 5 times a power of ten covering low..high.
double NiceStep(double low, double high, int count);
std::vector<double> Ticks(double low, double high, double step);

QString NumberText(double value);

struct Tick {
    double pixel;  // x for a horizontal axis, y for a vertical one
    QString text;
};

// A position along an axis (a pixel) for a harmonic, fractional ones too.
using HarmonicPosition = std::function<double(double harmonic)>;

// Harmonic 1, then every 40th, each at position(h). A part of the axis,
// first..last, gets about count ticks at whole multiples of a round step, and
// the first harmonic shown.
std::vector<Tick> HarmonicTicks(const HarmonicPosition& position, int first = 1, int last = analysis::HighestHarmonic,
                                int count = 8);

// Harmonic h sounds at h * rate / 640 Hz. About count round frequencies from
// 0 (or harmonic first - 0.5) to harmonic last's, each at the position of its
// (fractional) harmonic, those below harmonic first - 0.5 left out; in kHz
// once the axis passes 2 kHz.
struct FrequencyTicks {
    std::vector<Tick> ticks;
    bool kilohertz = false;
};
FrequencyTicks HarmonicFrequencyTicks(int rate, int count, const HarmonicPosition& position, int first = 1,
                                      int last = analysis::HighestHarmonic);

struct LegendItem {
    QRgb color;
    QString text;
    bool box = false;  // a filled square instead of a line
    // With box: hatched inside an outline, or an outline alone, as muted and soloed bars are drawn.
    enum class Fill { Solid, Hatched, Outline } fill = Fill::Solid;
};

// A bar's look for a switch: hatching inside an outline (muted), or a thick
// outline over its fill (soloed), in color.
void PaintHatchedBox(QPainter& painter, const QRect& box, QRgb color);
void PaintOutlinedBox(QPainter& painter, const QRect& box, QRgb color, int width);

// Background, grid lines at the ticks, the frame.
void PaintBackground(QPainter& painter, const QRectF& rect, const QRect& area, std::span<const Tick> xTicks,
                     std::span<const Tick> yTicks);
void PaintBottomAxis(QPainter& painter, const QRect& area, const PlotStyle& style, std::span<const Tick> ticks,
                     const QString& title);
void PaintTopAxis(QPainter& painter, const QRect& area, const PlotStyle& style, std::span<const Tick> ticks,
                  const QString& unit);
void PaintLeftAxis(QPainter& painter, const QRectF& rect, const QRect& area, const PlotStyle& style,
                   std::span<const Tick> ticks, const QString& title);
// The caption at the left of the header line, the legend at its right.
void PaintHeader(QPainter& painter, const QRectF& rect, const PlotStyle& style, const QString& caption,
                 std::span<const LegendItem> legend);

// A pen of exactly this colour, for lines without antialiasing.
QPen TracePen(QRgb color, int width = 1);

// The polyline through points, every point's own pixel in color.
void PaintTrace(QPainter& painter, const QPolygon& points, QRgb color, int width);

}  // namespace drawing::detail
