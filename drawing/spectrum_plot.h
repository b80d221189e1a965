#pragma once

#include <QPainter>
#include <QRect>
#include <QRectF>

#include "analysis/shaping.h"
#include "analysis/spectrum_tables.h"
#include "drawing/style.h"

namespace drawing {

enum class AmplitudeScale {
    Linear,   // sample units, from 0
    Decibel,  // 20 log10(amplitude / 32768), dB below full scale
};

// The amplitude sqrt(Power) of harmonics 1..320, one bar each, those in the
// rebuild highlighted (EntryInUse); since ordering moves whole entries, the
// bars are the same in either order, only the highlighted set differs.
struct SpectrumPlot {
    const analysis::SpectrumTables* tables = nullptr;  // the order in use
    int n = 0;
    AmplitudeScale scale = AmplitudeScale::Linear;
    int rate = 0;  // > 0 adds an axis in Hz (harmonic h is h * rate / 640 Hz)
    PlotStyle style;
    analysis::Switches switches;  // those the tables were rebuilt under
};

// Whether entry 1..320 of the plot's tables is in the rebuild: with a solo
// any entry, else one of the first n, and in either case one whose harmonic
// the switches leave in.
bool EntryInUse(const SpectrumPlot& plot, int entry);

inline constexpr double DecibelSpan = 100.0;  // dB shown below the top of the scale

// Harmonic h owns the columns [BarLeft(h), BarLeft(h + 1)) of the area; its bar
// rises from the bottom row to the row of its amplitude.
class SpectrumMapping {
public:
    SpectrumMapping(const QRect& area, AmplitudeScale scale, double top);

    QRect Area() const { return area_; }
    AmplitudeScale Scale() const { return scale_; }
    double Top() const { return top_; }  // amplitude (linear) or dB at the top row
    double Bottom() const;               // 0, or Top() - DecibelSpan

    int BarLeft(int harmonic) const;
    int Y(double amplitude) const;  // clamped to the area
    // Empty when the amplitude is below the bottom of the scale.
    QRect BarRect(int harmonic, double amplitude) const;
    int HarmonicAt(double x) const;  // 1..320, or 0 outside the area

private:
    QRect area_;
    AmplitudeScale scale_;
    double top_;
};

// sqrt(double(Power[entry])), the amplitude of the entry's sinusoid.
double EntryAmplitude(const analysis::SpectrumTables& tables, int entry);

SpectrumMapping MapSpectrum(const SpectrumPlot& plot, const QRectF& rect);
void PaintSpectrum(QPainter& painter, const QRectF& rect, const SpectrumPlot& plot);

}  // namespace drawing
