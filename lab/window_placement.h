#pragma once

#include <QByteArray>
#include <QObject>
#include <QRect>
#include <QSize>

#include "lab/window_layout.h"

class QMainWindow;
class QWidget;

namespace lab {

// Where the lab's window and its docks sit on the screen. The docks are laid
// out at the first window's size, so that their saved sizes hold; a saved
// geometry is taken at once and a saved layout once the window is shown,
// brought inside the screen, and the default arrangement for the screen
// taken again when the saved one no longer fits it (see LayoutProblem).
class WindowPlacement : public QObject {
    Q_OBJECT

public:
    // Puts docks (not yet in window) in their places for window's screen;
    // window and signal, its central plot, outlive this.
    WindowPlacement(QMainWindow& window, const QWidget& signal, const LayoutDocks& docks, int tableWidth);

    // The window's screen's area, or a stand-in while it has none.
    QRect AvailableArea() const;
    // The saved geometry (or the first window's when there is none) now, the
    // saved layout of the docks when the window is first shown.
    void Restore(const QByteArray& geometry, const QByteArray& layout);
    // Call as the window is shown: the first time, fits it to the screen.
    void Shown();
    // The arrangement of the views that fits the window's screen (View → Reset Layout).
    void ResetLayout();

private:
    void FitToScreen();

    QMainWindow& window_;
    const QWidget& signal_;
    LayoutDocks docks_;
    DefaultLayouts defaultLayouts_;
    QSize builtFor_;          // the available area the docks were first laid out for
    QByteArray savedLayout_;  // restored once the window is shown (see FitToScreen)
    bool fitted_ = false;
};

}  // namespace lab
