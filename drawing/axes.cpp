#include "drawing/axes.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QLocale>
#include <QPaintEngine>
#include <QPen>

#include "analysis/constants.h"

namespace drawing::detail {

namespace {

// Margins in units of the font's pixel size.
constexpr double HeaderLines = 1.8;
constexpr double TopAxisLines = 1.5;
constexpr double BottomLines = 3.0;
constexpr double LeftLines = 5.2;
constexpr double RightLines = 2.4;
constexpr double TickLength = 0.35;
constexpr double HeaderBaseline = 1.2;
constexpr double LabelGap = 0.5;        // between neighbouring tick labels, and a y label and its tick
constexpr double TitleGap = 0.3;        // between the y title and the widest y label
constexpr double TitleInset = 0.2;      // of the y title from the plot's edge
constexpr double LineGap = 0.15;        // between the header line and the top y label
constexpr double LegendSwatch = 1.6;    // a legend entry's line or box
constexpr double LegendGap = 0.4;       // between a swatch and its name
constexpr double LegendSpacing = 1.1;   // between entries
constexpr double MinLegendScale = 0.6;  // a legend smaller than this is not read from a seat

double Em(const PlotStyle& style)
{
    return style.fontPixelSize;
}

// The header legend's width at this em: each entry's swatch, its name, and the
// spacing after it.
double LegendWidth(const QFontMetricsF& metrics, double em, std::span<const LegendItem> legend)
{
    double width = 0.0;
    for (const LegendItem& item : legend)
        width += em * (LegendSwatch + LegendGap + LegendSpacing) + metrics.horizontalAdvance(item.text);
    return width;
}

// The widest value a y axis writes: 16-bit samples and amplitudes have five
// digits and a sign, an RMS error's power of ten at most six digits.
double WidestYLabel(const QFontMetricsF& metrics)
{
    return std::max(metrics.horizontalAdvance(NumberText(-88888)), metrics.horizontalAdvance(NumberText(100000)));
}

// Every stride-th tick from the first, with the smallest stride whose labels,
// centred on their ticks, keep a gap between neighbours.
std::vector<Tick> Thinned(std::span<const Tick> ticks, const QFontMetricsF& metrics, double gap)
{
    const auto fits = [&](std::size_t stride) {
        for (std::size_t i = stride; i < ticks.size(); i += stride) {
            const double room = std::abs(ticks[i].pixel - ticks[i - stride].pixel);
            const double needed =
                (metrics.horizontalAdvance(ticks[i].text) + metrics.horizontalAdvance(ticks[i - stride].text)) / 2;
            if (room < needed + gap)
                return false;
        }
        return true;
    };
    std::size_t stride = 1;
    while (stride < ticks.size() && !fits(stride))
        ++stride;
    std::vector<Tick> kept;
    for (std::size_t i = 0; i < ticks.size(); i += stride)
        kept.push_back(ticks[i]);
    return kept;
}

}  // namespace

QRect DataArea(const QRectF& rect, const PlotStyle& style, bool secondaryAxis, LeftAxis leftAxis)
{
    const double em = Em(style);
    const double top = rect.top() + em * (HeaderLines + (secondaryAxis ? TopAxisLines : 0.0));
    double margin = em * LeftLines;
    if (leftAxis == LeftAxis::Values) {
        // Room for the y title beside the widest label the locale can write.
        const QFontMetricsF metrics(PlotFont(style));
        margin = std::max(margin, em * (TitleInset + TitleGap + LabelGap) + metrics.height() + WidestYLabel(metrics));
    }
    const double left = rect.left() + margin;
    const double right = rect.right() - em * RightLines;
    const double bottom = rect.bottom() - em * BottomLines;
    const int x0 = static_cast<int>(std::lround(left));
    const int y0 = static_cast<int>(std::lround(top));
    const int width = std::max(2, static_cast<int>(std::lround(right)) - x0);
    const int height = std::max(2, static_cast<int>(std::lround(bottom)) - y0);
    return QRect(x0, y0, width, height);
}

// step = {1, 2, 5} * 10^k, the smallest with (high - low) / step <= count.
double NiceStep(double low, double high, int count)
{
    const double span = high - low;
    if (!(span > 0.0) || count < 1)
        return 1.0;
    const double raw = span / count;
    const double decade = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
        if (factor * decade >= raw)
            return factor * decade;
    }
    return 10.0 * decade;
}

std::vector<double> Ticks(double low, double high, double step)
{
    std::vector<double> ticks;
    if (!(step > 0.0))
        return ticks;
    for (double k = std::ceil(low / step); k * step <= high + step * 1e-9; k += 1.0)
        ticks.push_back(k * step == 0.0 ? 0.0 : k * step);  // no "-0"
    return ticks;
}

QString NumberText(double value)
{
    if (std::abs(value) < 1e-12)
        return QStringLiteral("0");
    // The locale's separators, like every other number on the screen.
    return QLocale().toString(value, 'g', 7);
}

std::vector<Tick> HarmonicTicks(const HarmonicPosition& position, int first, int last, int count)
{
    if (first <= 1 && last >= analysis::HighestHarmonic) {
        constexpr int step = 40;
        std::vector<Tick> ticks{{position(1), QStringLiteral("1")}};
        for (int h = step; h <= analysis::HighestHarmonic; h += step)
            ticks.push_back({position(h), QString::number(h)});
        return ticks;
    }
    // Whole harmonics only: a step of at least one.
    const int step = std::max(1, static_cast<int>(std::lround(NiceStep(first, last, std::max(1, count)))));
    std::vector<Tick> ticks{{position(first), QString::number(first)}};
    for (int h = (first / step + 1) * step; h <= last; h += step)
        ticks.push_back({position(h), QString::number(h)});
    return ticks;
}

FrequencyTicks HarmonicFrequencyTicks(int rate, int count, const HarmonicPosition& position, int first, int last)
{
    FrequencyTicks result;
    if (rate <= 0)
        return result;
    const double hzPerHarmonic = double(rate) / analysis::SampleCount;
    const double lowest = first <= 1 ? 0.0 : (first - 0.5) * hzPerHarmonic;
    const double highestHz = double(last) * hzPerHarmonic;
    result.kilohertz = highestHz >= 2000.0;
    const double unit = result.kilohertz ? 1000.0 : 1.0;
    const double step = NiceStep(lowest / unit, highestHz / unit, count);
    for (const double v : Ticks(lowest / unit, highestHz / unit, step)) {
        const double harmonic = v * unit / hzPerHarmonic;
        if (harmonic >= first - 0.5)
            result.ticks.push_back({position(harmonic), NumberText(v)});
    }
    return result;
}

void PaintHatchedBox(QPainter& painter, const QRect& box, QRgb color)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(QColor::fromRgb(color), Qt::BDiagPattern));
    painter.setBrushOrigin(box.topLeft());
    painter.drawRect(box);
    painter.restore();
    PaintOutlinedBox(painter, box, color, 1);
}

void PaintOutlinedBox(QPainter& painter, const QRect& box, QRgb color, int width)
{
    const QColor fill = QColor::fromRgb(color);
    // Edges as filled strips: exact pixels inside the box, whatever the pen would do at its corners.
    const int across = std::min(width, (box.width() + 1) / 2);
    const int down = std::min(width, (box.height() + 1) / 2);
    painter.fillRect(QRect(box.left(), box.top(), box.width(), down), fill);
    painter.fillRect(QRect(box.left(), box.bottom() - down + 1, box.width(), down), fill);
    painter.fillRect(QRect(box.left(), box.top(), across, box.height()), fill);
    painter.fillRect(QRect(box.right() - across + 1, box.top(), across, box.height()), fill);
}

QPen TracePen(QRgb color, int width)
{
    QPen pen{QColor::fromRgb(color)};
    pen.setWidth(width);
    pen.setCosmetic(true);
    return pen;
}

void PaintTrace(QPainter& painter, const QPolygon& points, QRgb color, int width)
{
    painter.setPen(TracePen(color, width));
    painter.drawPolyline(points);
    // Qt's one-pixel polyline may leave out a vertex where short segments
    // meet; on pixels the points themselves go down too. Vector output keeps
    // the exact points in the polyline.
    if (painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster)
        painter.drawPoints(points);
}

void PaintBackground(QPainter& painter, const QRectF& rect, const QRect& area, std::span<const Tick> xTicks,
                     std::span<const Tick> yTicks)
{
    painter.fillRect(rect, QColor::fromRgb(BackgroundColor));
    painter.setPen(TracePen(GridColor));
    for (const Tick& tick : xTicks) {
        const int x = static_cast<int>(std::lround(tick.pixel));
        painter.drawLine(x, area.top(), x, area.bottom());
    }
    for (const Tick& tick : yTicks) {
        const int y = static_cast<int>(std::lround(tick.pixel));
        painter.drawLine(area.left(), y, area.right(), y);
    }
}

void PaintBottomAxis(QPainter& painter, const QRect& area, const PlotStyle& style, std::span<const Tick> ticks,
                     const QString& title)
{
    const double em = Em(style);
    painter.setFont(PlotFont(style));
    painter.setPen(TracePen(AxisColor));
    // Just outside the area, so that no trace point on its edge is covered.
    painter.drawRect(area.adjusted(-1, -1, 0, 0));
    const double y = area.bottom() + 1;
    for (const Tick& tick : ticks)
        painter.drawLine(QPointF(tick.pixel, y), QPointF(tick.pixel, y + em * TickLength));
    painter.setPen(QColor::fromRgb(TextColor));
    for (const Tick& tick : Thinned(ticks, QFontMetricsF(painter.font()), em * LabelGap)) {
        const QRectF box(tick.pixel - 3 * em, y + em * 0.4, 6 * em, em * 1.3);
        painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop, tick.text);
    }
    const QRectF titleBox(area.left(), y + em * 1.6, area.width(), em * 1.3);
    painter.drawText(titleBox, Qt::AlignHCenter | Qt::AlignTop, title);
}

void PaintTopAxis(QPainter& painter, const QRect& area, const PlotStyle& style, std::span<const Tick> ticks,
                  const QString& unit)
{
    const double em = Em(style);
    painter.setFont(PlotFont(style));
    painter.setPen(TracePen(AxisColor));
    const double y = area.top() - 1;
    for (const Tick& tick : ticks)
        painter.drawLine(QPointF(tick.pixel, y), QPointF(tick.pixel, y - em * TickLength));
    painter.setPen(QColor::fromRgb(TextColor));
    for (const Tick& tick : Thinned(ticks, QFontMetricsF(painter.font()), em * LabelGap)) {
        const QRectF box(tick.pixel - 3 * em, y - em * 1.6, 6 * em, em * 1.2);
        painter.drawText(box, Qt::AlignHCenter | Qt::AlignBottom, tick.text);
    }
    const QRectF unitBox(area.right() + em * 0.6, y - em * 1.6, em * (RightLines - 0.6), em * 1.2);
    painter.drawText(unitBox, Qt::AlignLeft | Qt::AlignBottom, unit);
}

void PaintLeftAxis(QPainter& painter, const QRectF& rect, const QRect& area, const PlotStyle& style,
                   std::span<const Tick> ticks, const QString& title)
{
    const double em = Em(style);
    painter.setFont(PlotFont(style));
    painter.setPen(TracePen(AxisColor));
    const double x = area.left();
    for (const Tick& tick : ticks)
        painter.drawLine(QPointF(x - em * TickLength, tick.pixel), QPointF(x - 1, tick.pixel));
    painter.setPen(QColor::fromRgb(TextColor));
    const QFontMetricsF metrics(painter.font());
    // Below the header line's text, so that the top label never touches the caption or legend.
    const double highest = rect.top() + em * (HeaderBaseline + LineGap) + metrics.descent() + metrics.height() / 2;
    const double labelsRight = x - em * LabelGap;
    double widest = 0.0;
    for (const Tick& tick : ticks) {
        const double centre = std::max(tick.pixel, highest);
        const QRectF box(rect.left(), centre - em, labelsRight - rect.left(), em * 2);
        painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, tick.text);
        widest = std::max(widest, metrics.horizontalAdvance(tick.text));
    }
    // Turned on its side, clear of the widest label.
    const double titleLeft =
        std::max(rect.left() + em * TitleInset, labelsRight - widest - em * TitleGap - metrics.height());
    painter.save();
    painter.translate(titleLeft, area.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-area.height() / 2.0, 0, area.height(), metrics.height()), Qt::AlignHCenter | Qt::AlignTop,
                     title);
    painter.restore();
}

void PaintHeader(QPainter& painter, const QRectF& rect, const PlotStyle& style, const QString& caption,
                 std::span<const LegendItem> legend)
{
    const double em = Em(style);
    QFont bold = PlotFont(style);
    bold.setBold(true);
    const double baseline = rect.top() + em * HeaderBaseline;

    // Right-aligned: measure first, then draw left to right. A legend wider
    // than its plot is drawn smaller, down to a floor, and past the floor
    // loses its last entries, rather than being cut at the plot's left edge
    // where the first entry's name would be lost.
    const double captionLeft = rect.left() + em * 0.3;
    const double legendEnd = rect.right() - em * RightLines + em * LegendSpacing;
    const double room = legendEnd - captionLeft;
    QFont font = PlotFont(style);
    const int floorPixels = std::max(1, static_cast<int>(std::ceil(style.fontPixelSize * MinLegendScale)));
    const auto widthAt = [&](int pixels, std::span<const LegendItem> items) {
        font.setPixelSize(pixels);
        return LegendWidth(QFontMetricsF(font), em * pixels / style.fontPixelSize, items);
    };
    int pixels = style.fontPixelSize;
    while (pixels > floorPixels && widthAt(pixels, legend) > room)
        --pixels;
    while (legend.size() > 1 && widthAt(pixels, legend) > room)
        legend = legend.first(legend.size() - 1);
    font.setPixelSize(pixels);
    const double scale = static_cast<double>(pixels) / style.fontPixelSize;
    const QFontMetricsF metrics(font);
    const double swatch = em * scale * LegendSwatch;
    const double gap = em * scale * LegendGap;
    const double spacing = em * scale * LegendSpacing;
    double x = legendEnd - LegendWidth(metrics, em * scale, legend);

    // In a narrow plot the legend wins: the caption repeats what the view's
    // title and axis already say, the legend says which line is which.
    if (captionLeft + QFontMetricsF(bold).horizontalAdvance(caption) + spacing <= x) {
        painter.setPen(QColor::fromRgb(TextColor));
        painter.setFont(bold);
        painter.drawText(QPointF(captionLeft, baseline), caption);
    }
    painter.setFont(font);
    const double middle = baseline - metrics.ascent() * 0.35;
    for (const LegendItem& item : legend) {
        if (item.box) {
            const QRectF box(x + swatch * 0.25, middle - em * scale * 0.4, swatch * 0.5, em * scale * 0.8);
            if (item.fill == LegendItem::Fill::Hatched)
                PaintHatchedBox(painter, box.toAlignedRect(), item.color);
            else if (item.fill == LegendItem::Fill::Outline)
                PaintOutlinedBox(painter, box.toAlignedRect(), item.color, std::max(1, int(em / 6)));
            else
                painter.fillRect(box, QColor::fromRgb(item.color));
        } else {
            QPen pen{QColor::fromRgb(item.color)};
            pen.setWidthF(std::max(1.0, em / 8));
            painter.setPen(pen);
            painter.drawLine(QPointF(x, middle), QPointF(x + swatch, middle));
        }
        x += swatch + gap;
        painter.setPen(QColor::fromRgb(TextColor));
        painter.drawText(QPointF(x, baseline), item.text);
        x += metrics.horizontalAdvance(item.text) + spacing;
    }
}

}  // namespace drawing::detail
