#include "lab/window_layout.h"

#include <algorithm>

#include <QDockWidget>
#include <QMainWindow>
#include <QString>
#include <QWidget>

namespace lab {

namespace {

// Below these, the roomy arrangement leaves the signal too low or the table too narrow.
constexpr QSize RoomyScreen{1600, 1000};
constexpr double FirstWindowShare = 0.9;  // of a roomy screen's available width and height
constexpr int OverviewHeight = 110;
constexpr int LowerPlotsHeight = 300;
constexpr qsizetype SideBySide = 2;        // secondary views under the signal on a roomy screen; the rest are tabs
constexpr double CompactSideShare = 0.42;  // of the window's width, for the tabbed secondary views

QList<QDockWidget*> AllDocks(const LayoutDocks& docks)
{
    QList<QDockWidget*> all = docks.top;
    all.push_back(docks.overview);
    all += docks.secondary;
    all.push_back(docks.table);
    return all;
}

}  // namespace

bool IsCompactScreen(const QSize& available)
{
    return available.width() < RoomyScreen.width() || available.height() < RoomyScreen.height();
}

namespace {

// Places every dock, none yet in the window, for one kind of screen.
void Arrange(QMainWindow& window, const LayoutDocks& docks, bool compact, int windowWidth, int tableWidth)
{
    window.setCorner(Qt::TopLeftCorner, Qt::TopDockWidgetArea);
    window.setCorner(Qt::TopRightCorner, Qt::TopDockWidgetArea);
    window.setCorner(Qt::BottomLeftCorner, Qt::BottomDockWidgetArea);
    window.setCorner(Qt::BottomRightCorner, Qt::BottomDockWidgetArea);
    QDockWidget* above = nullptr;
    for (QDockWidget* dock : docks.top) {
        if (above == nullptr)
            window.addDockWidget(Qt::TopDockWidgetArea, dock);
        else
            window.splitDockWidget(above, dock, Qt::Vertical);
        above = dock;
    }
    if (above == nullptr)
        window.addDockWidget(Qt::TopDockWidgetArea, docks.overview);
    else
        window.splitDockWidget(above, docks.overview, Qt::Vertical);

    if (compact) {
        QDockWidget* first = docks.secondary.isEmpty() ? docks.table : docks.secondary.first();
        window.addDockWidget(Qt::RightDockWidgetArea, first);
        for (QDockWidget* dock : docks.secondary)
            if (dock != first)
                window.tabifyDockWidget(first, dock);
        if (first != docks.table)
            window.tabifyDockWidget(first, docks.table);
        const int side = std::max(tableWidth, static_cast<int>(windowWidth * CompactSideShare));
        window.resizeDocks({docks.overview}, {OverviewHeight}, Qt::Vertical);
        window.resizeDocks({first}, {side}, Qt::Horizontal);
        first->raise();
    } else {
        // The table runs from the top panels, which take the whole width
        // (the signal source's needs most of it), to the bottom beside the plots.
        window.setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);
        for (qsizetype i = 0; i < docks.secondary.size(); ++i) {
            QDockWidget* dock = docks.secondary[i];
            if (i == 0)
                window.addDockWidget(Qt::BottomDockWidgetArea, dock);
            else if (i < SideBySide)
                window.splitDockWidget(docks.secondary[i - 1], dock, Qt::Horizontal);
            else
                window.tabifyDockWidget(docks.secondary.first(), dock);
        }
        if (!docks.secondary.isEmpty())
            docks.secondary.first()->raise();
        window.addDockWidget(Qt::RightDockWidgetArea, docks.table);
        if (!docks.secondary.isEmpty())
            window.resizeDocks({docks.overview, docks.secondary.first()}, {OverviewHeight, LowerPlotsHeight},
                               Qt::Vertical);
        window.resizeDocks({docks.table}, {tableWidth}, Qt::Horizontal);
    }
}

}  // namespace

namespace {

// The saved state of an arrangement made in a window of stand-ins: docks of
// the same names in a window of the same size, so that no real dock moves.
QByteArray ArrangedInStandIns(const LayoutDocks& docks, bool compact, const QSize& windowSize, int availableWidth,
                              int tableWidth)
{
    QMainWindow standIns;
    standIns.setCentralWidget(new QWidget);
    standIns.setDockNestingEnabled(true);
    standIns.resize(windowSize);
    const auto standIn = [&standIns](const QDockWidget* dock) {
        auto* copy = new QDockWidget(dock->windowTitle(), &standIns);
        copy->setObjectName(dock->objectName());
        copy->setWidget(new QWidget);
        // A widget without a layout hints (-1, -1): no minimum, rather than a negative one.
        copy->widget()->setMinimumSize(dock->widget()->minimumSizeHint().expandedTo(QSize(0, 0)));
        return copy;
    };
    LayoutDocks copies;
    for (const QDockWidget* dock : docks.top)
        copies.top.push_back(standIn(dock));
    copies.overview = standIn(docks.overview);
    for (const QDockWidget* dock : docks.secondary)
        copies.secondary.push_back(standIn(dock));
    copies.table = standIn(docks.table);
    Arrange(standIns, copies, compact, availableWidth, tableWidth);
    return standIns.saveState(LayoutVersion);
}

}  // namespace

DefaultLayouts MakeDefaultLayouts(QMainWindow& window, const LayoutDocks& docks, const QSize& available, int tableWidth)
{
    const bool compact = IsCompactScreen(available);
    DefaultLayouts layouts;
    Arrange(window, docks, compact, available.width(), tableWidth);
    (compact ? layouts.compact : layouts.roomy) = window.saveState(LayoutVersion);
    (compact ? layouts.roomy : layouts.compact) =
        ArrangedInStandIns(docks, !compact, window.size(), available.width(), tableWidth);
    return layouts;
}

QRect FirstFrameGeometry(const QRect& available)
{
    if (IsCompactScreen(available.size()))
        return available;
    const QSize size(static_cast<int>(available.width() * FirstWindowShare),
                     static_cast<int>(available.height() * FirstWindowShare));
    QRect frame(QPoint(0, 0), size);
    frame.moveCenter(available.center());
    return frame;
}

QRect BroughtInside(const QRect& frame, const QRect& available)
{
    QRect inside(frame.topLeft(), frame.size().boundedTo(available.size()));
    inside.moveLeft(std::clamp(inside.left(), available.left(), available.right() - inside.width() + 1));
    inside.moveTop(std::clamp(inside.top(), available.top(), available.bottom() - inside.height() + 1));
    return inside;
}

QString LayoutProblem(const QMainWindow& window, const QWidget& signal, const LayoutDocks& docks,
                      const QRect& available)
{
    if (signal.height() < MinimumSignalHeight)
        return QStringLiteral("the signal plot is %1 px high").arg(signal.height());
    for (const QDockWidget* dock : AllDocks(docks)) {
        if (dock->isHidden())
            continue;  // hidden by the user: still in the View menu
        if (dock->isFloating()) {
            if (!available.contains(dock->frameGeometry()))
                return QStringLiteral("%1 floats off the screen").arg(dock->objectName());
            continue;
        }
        // A tab behind another one is not visible, yet reachable by its tab.
        if (dock->isVisible() && !window.rect().contains(QRect(dock->mapTo(&window, QPoint(0, 0)), dock->size())))
            return QStringLiteral("%1 lies outside the window").arg(dock->objectName());
        if (dock->isVisible() && dock->widget() != nullptr &&
            (dock->widget()->width() < dock->widget()->minimumSizeHint().width() / 2 ||
             dock->widget()->height() < dock->widget()->minimumHeight()))
            return QStringLiteral("%1 is squeezed").arg(dock->objectName());
    }
    return {};
}

TabStops TabStopsOf(QWidget* widget)
{
    TabStops stops;
    for (QWidget* child : widget->findChildren<QWidget*>())
        if (child->focusPolicy() & Qt::TabFocus) {
            stops.first = stops.first ? stops.first : child;
            stops.last = child;
        }
    return stops.first ? stops : TabStops{widget, widget};
}

void ChainTabStops(const QList<TabStops>& stops)
{
    for (qsizetype i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops[i - 1].last, stops[i].first);
}

}  // namespace lab
