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

double Decibels(double amplitude)
{
    return 20.0 * std::log10(amplitude / FullScale);
}

double Largest(const analysis::SpectrumTables& tables)
{
    double largest = 0.0;
    for (int entry = 1; entry <= HighestHarmonic; ++entry)
        largest = std::max(largest, EntryAmplitude(tables, entry));
    return largest;
}

// The top of the scale: a whole tick above the largest bar.
double TopOf(const SpectrumPlot& plot, int tickCount)
{
    const double largest = plot.tables ? Largest(*plot.tables) : 0.0;
    if (plot.scale == AmplitudeScale::Decibel) {
        if (!(largest > 0.0))
            return 0.0;
        return std::ceil(Decibels(largest) / 10.0) * 10.0;
    }
    if (!(largest > 0.0))
        return 1.0;
    const double wanted = largest * LinearRoom;
    const double step = detail::NiceStep(0.0, wanted, tickCount);
    return std::ceil(wanted / step) * step;
}

int TickCountFor(const QRect& area, const PlotStyle& style)
{
    return std::max(2, area.height() / (style.fontPixelSize * 3));
}

}  // namespace

double EntryAmplitude(const analysis::SpectrumTables& tables, int entry)
{
    return std::sqrt(double(tables.Power[static_cast<std::size_t>(entry)]));
}

SpectrumMapping::SpectrumMapping(const QRect& area, AmplitudeScale scale, double top)
    : area_(area), scale_(scale), top_(top)
{}

double SpectrumMapping::Bottom() const
{
    return scale_ == AmplitudeScale::Decibel ? top_ - DecibelSpan : 0.0;
}

// x = left + floor((h - 1) * width / 320)
int SpectrumMapping::BarLeft(int harmonic) const
{
    return area_.left() + static_cast<int>(std::int64_t{harmonic - 1} * area_.width() / HighestHarmonic);
}

// y = top + round((top - level) / (top - bottom) * (height - 1)), level = a or 20 log10(a / 32768)
int SpectrumMapping::Y(double amplitude) const
{
    const double level =
        scale_ == AmplitudeScale::Decibel ? (amplitude > 0.0 ? Decibels(amplitude) : Bottom()) : amplitude;
    const double fraction = std::clamp((top_ - level) / (top_ - Bottom()), 0.0, 1.0);
    return area_.top() + static_cast<int>(std::lround(fraction * double(area_.height() - 1)));
}

QRect SpectrumMapping::BarRect(int harmonic, double amplitude) const
{
    if (harmonic < 1 || harmonic > HighestHarmonic || !(amplitude > 0.0))
        return {};
    if (scale_ == AmplitudeScale::Decibel && Decibels(amplitude) <= Bottom())
        return {};
    const int left = BarLeft(harmonic);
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
    int harmonic = static_cast<int>(std::int64_t{px - area_.left()} * HighestHarmonic / area_.width()) + 1;
    while (harmonic < HighestHarmonic && BarLeft(harmonic + 1) <= px)
        ++harmonic;
    while (harmonic > 1 && BarLeft(harmonic) > px)
        --harmonic;
    return harmonic;
}

bool EntryInUse(const SpectrumPlot& plot, int entry)
{
    return plot.tables != nullptr && analysis::EntryInRebuild(*plot.tables, plot.n, plot.switches, entry);
}

SpectrumMapping MapSpectrum(const SpectrumPlot& plot, const QRectF& rect)
{
    const QRect area = detail::DataArea(rect, plot.style, plot.rate > 0);
    return SpectrumMapping(area, plot.scale, TopOf(plot, TickCountFor(area, plot.style)));
}

void PaintSpectrum(QPainter& painter, const QRectF& rect, const SpectrumPlot& plot)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const SpectrumMapping mapping = MapSpectrum(plot, rect);
    const QRect area = mapping.Area();
    const auto centre = [&](double harmonic) {
        return area.left() + (harmonic - 0.5) * double(area.width()) / HighestHarmonic;
    };

    const std::vector<detail::Tick> xTicks = detail::HarmonicTicks(centre);

    std::vector<detail::Tick> yTicks;
    const double step = detail::NiceStep(mapping.Bottom(), mapping.Top(), TickCountFor(area, plot.style));
    for (const double v : detail::Ticks(mapping.Bottom(), mapping.Top(), step)) {
        const int y =
            plot.scale == AmplitudeScale::Decibel ? mapping.Y(FullScale * std::pow(10.0, v / 20.0)) : mapping.Y(v);
        yTicks.push_back({double(y), detail::NumberText(v)});
    }

    const detail::FrequencyTicks hz =
        detail::HarmonicFrequencyTicks(plot.rate, std::max(2, area.width() / (plot.style.fontPixelSize * 4)), centre);
    const std::vector<detail::Tick>& hzTicks = hz.ticks;
    const QString hzUnit =
        hz.kilohertz ? QCoreApplication::translate("drawing", "kHz") : QCoreApplication::translate("drawing", "Hz");

    detail::PaintBackground(painter, rect, area, {}, yTicks);
    if (plot.tables) {
        for (int entry = 1; entry <= HighestHarmonic; ++entry) {
            const int harmonic = static_cast<int>(plot.tables->Harmonic[static_cast<std::size_t>(entry)]);
            const QRect bar = mapping.BarRect(harmonic, EntryAmplitude(*plot.tables, entry));
            if (!bar.isEmpty())
                painter.fillRect(bar, QColor::fromRgb(EntryInUse(plot, entry) ? HighlightColor : OtherHarmonicColor));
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
    }
    detail::PaintHeader(painter, rect, plot.style, QCoreApplication::translate("drawing", "Amplitude spectrum"),
                        legend);
    painter.restore();
}

}  // namespace drawing
