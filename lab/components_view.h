#pragma once

#include <vector>

#include "analysis/sample_block.h"
#include "analysis/shaping.h"
#include "analysis/spectrum_tables.h"
#include "lab/plot_view.h"

namespace lab {

// One sinusoid of the rebuild, each of its 640 terms as the rebuild rounds it.
struct Component {
    int entry = 0;
    float harmonic = 0.0f;
    analysis::SampleBlock terms;

    bool operator==(const Component&) const = default;
};

// The sinusoids the rebuild adds up, in the order it takes them: entries 1..n
// (every entry with a solo) that the switches leave in and that add something
// (a term other than 0), at most `most`. Each
// term comes from the core's own rebuild of that entry alone.
std::vector<Component> RebuildComponents(const analysis::SpectrumTables& tables, int n,
                                         const analysis::Switches& switches, int most);

// The first sinusoids of the rebuild, each its own trace in its own colour
// on one scale, with the harmonic named at the right in that colour: what the
// rebuild above is the sum of (with the mean term).
class ComponentsView : public PlotView {
    Q_OBJECT

public:
    static constexpr int MostShown = 12;

    explicit ComponentsView(QWidget* parent = nullptr);

    void SetTables(const analysis::SpectrumTables& tables, int n, const analysis::Switches& switches);
    void Clear();

    const std::vector<Component>& Components() const { return components_; }
    // The colour of the i-th trace (0-based).
    static QRgb ColorOf(int index);
    QString Description() const override;

protected:
    void PaintPlot(QPainter& painter, const QRectF& rect) const override;

private:
    std::vector<Component> components_;
};

}  // namespace lab
