/*
 * Draws the amplitudes of a spectrum table as one bar per harmonic, on a linear or decibel scale,
 * and maps pixels back to harmonics. MapSpectrum picks the data area and the scale's top, which
 * follows the largest amplitude in the tables, and puts both in a SpectrumMapping. PaintSpectrum
 * takes its bars, ticks and axes from that mapping, so a caller passing the same plot and
 * rectangle to MapSpectrum gets the geometry that was painted. Entries index the tables in their
 * current order, while bars are placed by harmonic number, so each entry is translated before it
 * is drawn.
 */
#include "drawing/spectrum_plot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QCoreApplication>

#include "analysis/constants.h"
#include "analysis/partials.h"
#include "drawing/axes.h"

namespace drawing {

namespace {

using analysis::HighestHarmonic;
using analysis::SampleCount;

constexpr double FullScale = 32768.0;
constexpr double LinearRoom = 1.04;
constexpr int GapFromWidth = 3;  // bars this wide or wider keep a one-pixel gap

// Needs an amplitude above 0, since the logarithm of 0 is minus infinity; callers test for that
// first. 32768 gives 0 dB, 3276.8 gives -20 dB.
double Decibels(double amplitude)
{
    return 20.0 * std::log10(amplitude / FullScale);
}

constexpr int SoloOutlineWidth = 2;

// Looks at all entries, not just the harmonics shown, so the scale stays put when the shown range
// changes.
double Largest(const analysis::SpectrumTables& tables)
{
    double largest = 0.0;
    for (int entry = 1; entry <= HighestHarmonic; ++entry)
        largest = std::max(largest, EntryAmplitude(tables, entry));
    return largest;
}

int HarmonicOfEntry(const analysis::SpectrumTables& tables, int entry)
{
    return static_cast<int>(tables.Harmonic[static_cast<std::size_t>(entry)]);
}

// The top of the scale: a whole tick above the largest bar.
double TopOf(const SpectrumPlot& plot, int tickCount)
{
    const double largest = plot.tables ? Largest(*plot.tables) : 0.0;
    if (plot.scale == AmplitudeScale::Decibel) {
        if (!(largest > 0.0))
            return 0.0;
        // An amplitude of 3000 is about -20.8 dB and gives a top of -20; a level already on a
        // multiple of 10 stays there.
        return std::ceil(Decibels(largest) / 10.0) * 10.0;
    }
    // Silence still needs a top above 0, or Y would divide by a zero span.
    if (!(largest > 0.0))
        return 1.0;
    const double wanted = largest * LinearRoom;
    const double step = detail::NiceStep(0.0, wanted, tickCount);
    return std::ceil(wanted / step) * step;
}

// One tick for every three text heights, but at least two: 400 rows at font size 12 give 11.
int TickCountFor(const QRect& area, const PlotStyle& style)
{
    return std::max(2, area.height() / (style.fontPixelSize * 3));
}

}  // namespace

double EntryAmplitude(const analysis::SpectrumTables& tables, int entry)
{
    return std::sqrt(double(tables.Power[static_cast<std::size_t>(entry)]));
}

// The range is forced into 1..320 with last not below first, so the bar count used as a divisor is
// at least 1. first_ has to be declared before last_, whose clamp reads it.
SpectrumMapping::SpectrumMapping(const QRect& area, AmplitudeScale scale, double top, int first, int last)
    : area_(area),
      scale_(scale),
      top_(top),
      first_(std::clamp(first, 1, HighestHarmonic)),
      last_(std::clamp(last, first_, HighestHarmonic))
{}

double SpectrumMapping::Bottom() const
{
    return scale_ == AmplitudeScale::Decibel ? top_ - DecibelSpan : 0.0;
}

// x = left + floor((h - first) * width / count), count = last - first + 1
int SpectrumMapping::BarLeft(int harmonic) const
{
    // Multiplying before dividing keeps rounding from adding up: over 1000 columns, 320 bars start
    // at offsets 0, 3, 6, 9, 12, 15, 18, 21, 25, and so on. The harmonic after the last gives the
    // area's right edge, which BarRect relies on.
    return area_.left() + static_cast<int>(std::int64_t{harmonic - first_} * area_.width() / (last_ - first_ + 1));
}

// y = top + round((top - level) / (top - bottom) * (height - 1)), level = a or 20 log10(a / 32768)
int SpectrumMapping::Y(double amplitude) const
{
    // Silence is put at the bottom directly, keeping 0 away from the logarithm.
    const double level =
        scale_ == AmplitudeScale::Decibel ? (amplitude > 0.0 ? Decibels(amplitude) : Bottom()) : amplitude;
    const double fraction = std::clamp((top_ - level) / (top_ - Bottom()), 0.0, 1.0);
    return area_.top() + static_cast<int>(std::lround(fraction * double(area_.height() - 1)));
}

QRect SpectrumMapping::BarRect(int harmonic, double amplitude) const
{
    if (harmonic < first_ || harmonic > last_ || !(amplitude > 0.0))
        return {};
    // Y clamps to the bottom row, so without this test a bar below the scale would still show one
    // pixel.
    if (scale_ == AmplitudeScale::Decibel && Decibels(amplitude) <= Bottom())
        return {};
    const int left = BarLeft(harmonic);
    // The width can be 0 when there are more harmonics than columns; the rectangle is then empty
    // and PaintSpectrum skips it.
    int width = BarLeft(harmonic + 1) - left;
    if (width >= GapFromWidth)
        width -= 1;
    const int top = Y(amplitude);
    return QRect(QPoint(left, top), QPoint(left + width - 1, area_.bottom()));
}

int SpectrumMapping::HarmonicAt(double x) const
{
    const int px = static_cast<int>(std::floor(x));
    if (px < area_.left() || px > area_.right())
        return 0;
    const int count = last_ - first_ + 1;
    // Both this estimate and BarLeft round down, so the estimate can fall short. With 320
    // harmonics over 1000 columns, offset 3 gives harmonic 1, yet BarLeft(2) is already there, so
    // the loop moves on to 2.
    int harmonic = static_cast<int>(std::int64_t{px - area_.left()} * count / area_.width()) + first_;
    while (harmonic < last_ && BarLeft(harmonic + 1) <= px)
        ++harmonic;
    while (harmonic > first_ && BarLeft(harmonic) > px)
        --harmonic;
    return harmonic;
}

// The inverse of the centre function in PaintSpectrum: the middle of harmonic h's share gives h.
// Not clamped, so an x outside the area gives a position outside the range.
double SpectrumMapping::HarmonicPosition(double x) const
{
    return first_ - 0.5 + (x - area_.left()) * (last_ - first_ + 1) / area_.width();
}

bool EntryInUse(const SpectrumPlot& plot, int entry)
{
    return plot.tables != nullptr && analysis::EntryInRebuild(*plot.tables, plot.n, plot.switches, entry);
}

SpectrumMapping MapSpectrum(const SpectrumPlot& plot, const QRectF& rect)
{
    const QRect area = detail::DataArea(rect, plot.style, plot.rate > 0);
    return SpectrumMapping(area, plot.scale, TopOf(plot, TickCountFor(area, plot.style)), plot.firstHarmonic,
                           plot.lastHarmonic);
}

void PaintSpectrum(QPainter& painter, const QRectF& rect, const SpectrumPlot& plot)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const SpectrumMapping mapping = MapSpectrum(plot, rect);
    const QRect area = mapping.Area();
    const int first = mapping.First();
    const int last = mapping.Last();
    // Takes fractional harmonics, so a tick can also lie between two bars.
    const auto centre = [&](double harmonic) {
        return area.left() + (harmonic - first + 0.5) * double(area.width()) / (last - first + 1);
    };

    const std::vector<detail::Tick> xTicks =
        detail::HarmonicTicks(centre, first, last, std::max(2, area.width() / (plot.style.fontPixelSize * 3)));

    std::vector<detail::Tick> yTicks;
    const double step = detail::NiceStep(mapping.Bottom(), mapping.Top(), TickCountFor(area, plot.style));
    for (const double v : detail::Ticks(mapping.Bottom(), mapping.Top(), step)) {
        // Y expects an amplitude, so a decibel tick is converted back first: -20 becomes 3276.8,
        // which Y turns into -20 again.
        const int y =
            plot.scale == AmplitudeScale::Decibel ? mapping.Y(FullScale * std::pow(10.0, v / 20.0)) : mapping.Y(v);
        yTicks.push_back({double(y), detail::NumberText(v)});
    }

    const detail::FrequencyTicks hz = detail::HarmonicFrequencyTicks(
        plot.rate, std::max(2, area.width() / (plot.style.fontPixelSize * 4)), centre, first, last);
    const std::vector<detail::Tick>& hzTicks = hz.ticks;
    const QString hzUnit =
        hz.kilohertz ? QCoreApplication::translate("drawing", "kHz") : QCoreApplication::translate("drawing", "Hz");

    // Painted before the bars, which would otherwise be covered.
    detail::PaintBackground(painter, rect, area, {}, yTicks);
    bool anyMuted = false;
    bool anySoloed = false;
    if (plot.tables) {
        for (int entry = 1; entry <= HighestHarmonic; ++entry) {
            const int harmonic = HarmonicOfEntry(*plot.tables, entry);
            const QRect bar = mapping.BarRect(harmonic, EntryAmplitude(*plot.tables, entry));
            // Skipping here also keeps the flags below unset for bars that are not visible, so the
            // legend names only marks that were drawn.
            if (bar.isEmpty())
                continue;
            // A muted bar is hatched, never filled: it is out of the rebuild whatever else holds.
            if (plot.switches.muted[static_cast<std::size_t>(harmonic)]) {
                detail::PaintHatchedBox(painter, bar, MutedColor);
                anyMuted = true;
                // A harmonic both muted and soloed therefore shows as muted only.
                continue;
            }
            painter.fillRect(bar, QColor::fromRgb(EntryInUse(plot, entry) ? HighlightColor : OtherHarmonicColor));
            if (plot.switches.soloed[static_cast<std::size_t>(harmonic)]) {
                detail::PaintOutlinedBox(painter, bar, SoloColor, SoloOutlineWidth);
                anySoloed = true;
            }
        }
    }

    detail::PaintBottomAxis(painter, area, plot.style, xTicks, QCoreApplication::translate("drawing", "harmonic"));
    detail::PaintLeftAxis(painter, rect, area, plot.style, yTicks,
                          plot.scale == AmplitudeScale::Decibel ?
                              QCoreApplication::translate("drawing", "amplitude (dB full scale)") :
                              QCoreApplication::translate("drawing", "amplitude"));
    if (plot.rate > 0)
        detail::PaintTopAxis(painter, area, plot.style, hzTicks, hzUnit);

    // Without a signal there are no bars to tell apart, and no N to name.
    std::vector<detail::LegendItem> legend;
    if (plot.tables) {
        legend = {
            {HighlightColor, QCoreApplication::translate("drawing", "in use (N = %1)").arg(plot.n), true},
            {OtherHarmonicColor, QCoreApplication::translate("drawing", "not used"), true},
        };
        if (anyMuted)
            legend.push_back(
                {MutedColor, QCoreApplication::translate("drawing", "muted"), true, detail::LegendItem::Fill::Hatched});
        if (anySoloed)
            legend.push_back(
                {SoloColor, QCoreApplication::translate("drawing", "soloed"), true, detail::LegendItem::Fill::Outline});
    }
    detail::PaintHeader(painter, rect, plot.style, QCoreApplication::translate("drawing", "Amplitude spectrum"),
                        legend);
    painter.restore();
}

}  // namespace drawing
