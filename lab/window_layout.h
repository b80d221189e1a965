#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QSize>

class QDockWidget;
class QMainWindow;
class QWidget;

namespace lab {

// Where the lab's views go. The signal plot is the central widget; the
// control panels and the overview run across the top, one under the other.
// On a roomy screen the first two secondary views sit side by side under the
// signal, the others tabbed behind the first, and the table runs down beside
// the signal and them, wide enough for every column. On a laptop's screen the
// secondary views and the table are tabbed together beside the signal, so
// that it keeps its height. A new view is one more entry in `secondary`.
struct LayoutDocks {
    QList<QDockWidget*> top;  // control panels, above the overview
    QDockWidget* overview = nullptr;
    QList<QDockWidget*> secondary;  // under the signal on a roomy screen, tabbed on a laptop's
    QDockWidget* table = nullptr;
};

// The least height the signal plot keeps for its traces and value axis to read.
inline constexpr int MinimumSignalHeight = 200;
// Saved window layouts carry this; one of another arrangement is not restored.
inline constexpr int LayoutVersion = 2;

// Whether an available screen area is a laptop's (too low, or too narrow, for the roomy arrangement).
bool IsCompactScreen(const QSize& available);

// The saved states (QMainWindow::saveState) of the two default arrangements.
struct DefaultLayouts {
    QByteArray compact;
    QByteArray roomy;

    const QByteArray& For(const QSize& available) const { return IsCompactScreen(available) ? compact : roomy; }
};

// Lays out docks that are not yet in the window for the available area, and
// makes the other arrangement in a window of stand-ins. No dock is ever moved:
// later changes go through QMainWindow::restoreState only, since taking a dock
// out of a layout made by restoreState frees a layout item that Qt 6's dock
// area may still use.
DefaultLayouts MakeDefaultLayouts(QMainWindow& window, const LayoutDocks& docks, const QSize& available,
                                  int tableWidth);

// The first window's frame: on a laptop's screen the whole available area
// (the window is then maximised), else a share of it, centred.
QRect FirstFrameGeometry(const QRect& available);

// A frame moved, and shrunk where it must be, to lie inside the available area.
QRect BroughtInside(const QRect& frame, const QRect& available);

// What is wrong with the layout as shown (empty when it fits): the signal
// plot lower than MinimumSignalHeight, a view shown but not inside the
// window, a floating view off the screen.
QString LayoutProblem(const QMainWindow& window, const QWidget& signal, const LayoutDocks& docks,
                      const QRect& available);

// A widget's stops for Tab: the widget itself, or the first and the last of its
// children that take the focus by Tab (a pane's zoom bar and view, say).
struct TabStops {
    QWidget* first = nullptr;
    QWidget* last = nullptr;
};
TabStops TabStopsOf(QWidget* widget);
// Tab walks the stops in the order given, from each one's last to the next one's first.
void ChainTabStops(const QList<TabStops>& stops);

}  // namespace lab
