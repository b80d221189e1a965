#pragma once

#include <QAccessibleWidget>

namespace lab {

class PlotView;

// A plot view as a screen reader sees it: a chart, named by its title and
// what the keyboard marks in it (the marked spectrum bar's harmonic, note,
// amplitude and switch), with the mark also as its value.
class PlotAccessible : public QAccessibleWidget {
public:
    explicit PlotAccessible(PlotView* view);

    QString text(QAccessible::Text t) const override;

private:
    const PlotView* View() const;
};

// Makes every PlotView answer screen readers through PlotAccessible; once per program.
void InstallPlotAccessibility();

}  // namespace lab
