/*
 * Lets screen readers meet a PlotView as a chart. Qt asks the factory for an interface to a
 * widget, and the PlotAccessible it returns fetches name and value from the view at each query, so
 * no text is kept here that could go stale.
 */
#include "lab/plot_accessible.h"

#include "lab/plot_view.h"

namespace lab {

namespace {

QAccessibleInterface* PlotFactory(const QString& className, QObject* object)
{
    // Asked for each class of the object from its own up: PlotView's subclasses reach this.
    if (className == QLatin1String(PlotView::staticMetaObject.className()) && object != nullptr &&
        object->isWidgetType())
        return new PlotAccessible(static_cast<PlotView*>(object));
    // Null leaves the object to Qt's other factories.
    return nullptr;
}

}  // namespace

PlotAccessible::PlotAccessible(PlotView* view) : QAccessibleWidget(view, QAccessible::Chart) {}

const PlotView* PlotAccessible::View() const
{
    return static_cast<const PlotView*>(widget());
}

QString PlotAccessible::text(QAccessible::Text t) const
{
    switch (t) {
    case QAccessible::Name:
        return View()->NameWithMark();
    case QAccessible::Value:
        return View()->Marked();
    default:
        return QAccessibleWidget::text(t);
    }
}

void InstallPlotAccessibility()
{
    // Every PlotView constructor calls this; the static's initialiser runs just once, so one
    // factory is installed.
    static const bool installed = [] {
        QAccessible::installFactory(&PlotFactory);
        return true;
    }();
    static_cast<void>(installed);
}

}  // namespace lab
