#include "lab/components_view.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

#include <QPainter>
#include <QPointF>

#include "drawing/style.h"
#include "lab/screen_number.h"
#include "lab/switch_words.h"

namespace lab {

namespace {

// Twelve colours apart from one another and from the white ground.
constexpr std::array<QRgb, ComponentsView::MostShown> Palette{
    qRgb(31, 119, 180),  qRgb(255, 127, 14), qRgb(44, 160, 44),   qRgb(214, 39, 40),
    qRgb(148, 103, 189), qRgb(140, 86, 75),  qRgb(227, 119, 194), qRgb(127, 127, 127),
    qRgb(188, 189, 34),  qRgb(23, 190, 207), qRgb(0, 0, 128),     qRgb(128, 0, 0)};
constexpr int Margin = 8;
constexpr int LegendWidth = 56;  // at the plots' default text size, and in proportion to it
// One pixel: Qt draws such a line antialiased segment by segment, where a
// wider one is outlined and filled as a polygon, ten times the work with every
// trace crossing the plot at each sample.
constexpr double TraceWidth = 1.0;

}  // namespace

ComponentsView::ComponentsView(QWidget* parent) : PlotView(parent)
{
    setAccessibleName(tr("Components"));
    setToolTip(tr("The first sinusoids of the rebuild, each in its own colour: with the mean term they add up to it"));
    setWhatsThis(
        tr("<p><b>Components</b>: the first 12 sinusoids of the rebuild, in the order in use, each "
           "drawn on its own in its own colour. Added together with the mean term they give the "
           "rebuild; a muted harmonic is left out.</p>"));
}

void ComponentsView::SetTables(const analysis::SpectrumTables& tables, int n, const analysis::Switches& switches)
{
    std::vector<document::Component> components = document::RebuildComponents(tables, n, switches, MostShown);
    // A larger N past the first twelve, or an order that keeps them, leaves the picture as it is.
    if (components == components_ && switches == switches_)
        return;
    components_ = std::move(components);
    switches_ = switches;
    Redraw();
}

void ComponentsView::Clear()
{
    components_.clear();
    switches_ = {};
    Redraw();
}

QRgb ComponentsView::ColorOf(int index)
{
    return Palette[static_cast<std::size_t>(index) % Palette.size()];
}

QString ComponentsView::Description() const
{
    // Left out of the picture, the switched harmonics are named: a muted one is why it is missing.
    const QString switched = SwitchesSentence(switches_);
    if (components_.empty())
        return (tr("The sinusoids of the rebuild. None in use.") + u' ' + switched).trimmed();
    QStringList harmonics;
    for (const document::Component& component : components_)
        harmonics << ScreenNumber(static_cast<double>(component.harmonic), 0);
    return (tr("The first %1 sinusoids of the rebuild, harmonics %2.")
                .arg(ScreenNumber(static_cast<long long>(components_.size())))
                .arg(harmonics.join(QStringLiteral(", "))) +
            u' ' + switched)
        .trimmed();
}

void ComponentsView::PaintPlot(QPainter& painter, const QRectF& rect) const
{
    const double legendWidth = LegendWidth * Style().fontPixelSize / double(drawing::DefaultFontPixelSize);
    const QRectF area = rect.adjusted(Margin, Margin, -Margin - legendWidth, -Margin);
    painter.setPen(QColor(drawing::AxisColor));
    painter.drawLine(QPointF(area.left(), area.center().y()), QPointF(area.right(), area.center().y()));
    if (components_.empty() || area.width() <= 1 || area.height() <= 1)
        return;
    // One scale for all: the largest term of any of them fills half the height.
    int largest = 1;
    for (const document::Component& component : components_)
        for (const std::int16_t term : component.terms)
            largest = std::max(largest, std::abs(int{term}));
    const double xScale = area.width() / (analysis::SampleCount - 1);
    const double yScale = area.height() / 2.0 / largest;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(drawing::PlotFont(Style()));
    const int legendRow = painter.fontMetrics().height();
    for (std::size_t i = 0; i < components_.size(); ++i) {
        const QColor color(ColorOf(static_cast<int>(i)));
        std::array<QPointF, analysis::SampleCount> trace;
        for (int j = 1; j <= analysis::SampleCount; ++j)
            trace[static_cast<std::size_t>(j - 1)] =
                QPointF(area.left() + (j - 1) * xScale, area.center().y() - components_[i].terms[j] * yScale);
        QPen pen(color, TraceWidth);
        pen.setCosmetic(true);
        painter.setPen(pen);
        painter.drawPolyline(trace.data(), static_cast<int>(trace.size()));
        painter.drawText(QPointF(area.right() + Margin, rect.top() + Margin + legendRow * (static_cast<int>(i) + 1)),
                         tr("h%1").arg(ScreenNumber(static_cast<double>(components_[i].harmonic), 0)));
    }
}

}  // namespace lab
