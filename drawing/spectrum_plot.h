#pragma once

#include <memory>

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

// The amplitude sqrt(Power) of harmonics first..last of 1..320, one bar each,
// those in the rebuild highlighted (EntryInUse), muted ones hatched and
// outlined, soloed ones outlined; since ordering moves whole entries, the bars
// are the same in either order, only the highlighted set differs.
struct SpectrumPlot {
    std::shared_ptr<const analysis::SpectrumTables> tables;  // the order in use, shared; may be null
    int n = 0;
    AmplitudeScale scale = AmplitudeScale::Linear;
    int rate = 0;  // > 0 adds an axis in Hz (harmonic h is h * rate / 640 Hz)
    PlotStyle style;
    analysis::Switches switches;  // those the tables were rebuilt under
    int firstHarmonic = 1;        // the harmonics across, 1 <= first <= last <= 320
    int lastHarmonic = analysis::HighestHarmonic;
};

// Whether entry 1..320 of the plot's tables is in the rebuild: with a solo
// any entry, else one of the first n, and in either case one whose harmonic
// the switches leave in.
bool EntryInUse(const SpectrumPlot& plot, int entry);

inline constexpr double DecibelSpan = 100.0;  // dB shown below the top of the scale

// Of the harmonics first..last, h owns the columns [BarLeft(h), BarLeft(h + 1))
// of the area; its bar rises from the bottom row to the row of its amplitude.
class SpectrumMapping {
public:
    SpectrumMapping(const QRect& area, AmplitudeScale scale, double top, int first = 1,
                    int last = analysis::HighestHarmonic);

    QRect Area() const { return area_; }
    AmplitudeScale Scale() const { return scale_; }
    double Top() const { return top_; }  // amplitude (linear) or dB at the top row
    double Bottom() const;               // 0, or Top() - DecibelSpan
    int First() const { return first_; }
    int Last() const { return last_; }

    int BarLeft(int harmonic) const;  // first..last + 1
    int Y(double amplitude) const;    // clamped to the area
    // Empty when the amplitude is below the bottom of the scale or the harmonic is not shown.
    QRect BarRect(int harmonic, double amplitude) const;
    int HarmonicAt(double x) const;  // first..last, or 0 outside the area
    // Where x lies along the axis in harmonics, harmonic h covering h - 1/2 .. h + 1/2.
    double HarmonicPosition(double x) const;

private:
    QRect area_;
    AmplitudeScale scale_;
    double top_;
    int first_;
    int last_;
};

// sqrt(double(Power[entry])), the amplitude of the entry's sinusoid.
double EntryAmplitude(const analysis::SpectrumTables& tables, int entry);

SpectrumMapping MapSpectrum(const SpectrumPlot& plot, const QRectF& rect);
void PaintSpectrum(QPainter& painter, const QRectF& rect, const SpectrumPlot& plot);

}  // namespace drawing
