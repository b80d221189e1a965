#pragma once

#include <vector>

#include "analysis/shaping.h"
#include "analysis/spectrum_tables.h"
#include "document/components.h"
#include "lab/plot_view.h"

namespace lab {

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

    const std::vector<document::Component>& Components() const { return components_; }
    // The colour of the i-th trace (0-based).
    static QRgb ColorOf(int index);
    QString Description() const override;

protected:
    void PaintPlot(QPainter& painter, const QRectF& rect) const override;

private:
    std::vector<document::Component> components_;
    analysis::Switches switches_;  // named in the description
};

}  // namespace lab
