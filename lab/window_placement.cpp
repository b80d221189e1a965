#include "lab/window_placement.h"

#include <QMainWindow>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace lab {

namespace {

// Where a window without a screen (none known yet) is laid out.
constexpr QRect FallbackArea{0, 0, 1280, 860};

}  // namespace

WindowPlacement::WindowPlacement(QMainWindow& window, const QWidget& signal, const LayoutDocks& docks, int tableWidth)
    : QObject(&window), window_(window), signal_(signal), docks_(docks)
{
    const QRect available = AvailableArea();
    window_.resize(FirstFrameGeometry(available).size());
    builtFor_ = available.size();
    defaultLayouts_ = MakeDefaultLayouts(window_, docks_, available.size(), tableWidth);
}

QRect WindowPlacement::AvailableArea() const
{
    const QScreen* shown = window_.screen();
    return shown != nullptr ? shown->availableGeometry() : FallbackArea;
}

void WindowPlacement::Restore(const QByteArray& geometry, const QByteArray& layout)
{
    if (!window_.restoreGeometry(geometry)) {
        // The first window: the whole of a laptop's screen, most of a larger one.
        const QRect available = AvailableArea();
        const QRect frame = FirstFrameGeometry(available);
        window_.resize(frame.size());
        window_.move(frame.topLeft());
        if (IsCompactScreen(available.size()))
            window_.setWindowState(Qt::WindowMaximized);
    }
    savedLayout_ = layout;
}

void WindowPlacement::Shown()
{
    if (!fitted_) {
        fitted_ = true;
        FitToScreen();
    }
}

void WindowPlacement::ResetLayout()
{
    window_.restoreState(defaultLayouts_.For(AvailableArea().size()), LayoutVersion);
}

void WindowPlacement::FitToScreen()
{
    // A state restored on a hidden window is kept by Qt until the window has its
    // final size, holding layout items that any later change of the docks frees:
    // the saved layout is restored here, on the shown window, and nowhere earlier.
    const QRect available = AvailableArea();
    const bool restored = !savedLayout_.isEmpty() && window_.restoreState(savedLayout_, LayoutVersion);
    savedLayout_.clear();
    // The window was built for the screen it was made on; shown on another kind, it takes that one's layout.
    if (!restored && IsCompactScreen(available.size()) != IsCompactScreen(builtFor_))
        ResetLayout();

    if (!window_.isMaximized() && !window_.isFullScreen() && !available.contains(window_.frameGeometry())) {
        const QRect frame = BroughtInside(window_.frameGeometry(), available);
        const QSize decoration = window_.frameGeometry().size() - window_.geometry().size();
        window_.resize(frame.size() - decoration);
        window_.move(frame.topLeft());
        // A screen lower than the window's least height: it takes the whole screen then.
        if (!available.contains(QRect(frame.topLeft(), window_.size() + decoration)))
            window_.setWindowState(Qt::WindowMaximized);
    }
    // A saved layout that no longer fits this screen gives way to the default,
    // measured once the window has taken its new size.
    if (restored)
        QTimer::singleShot(0, this, [this] {
            if (!LayoutProblem(window_, signal_, docks_, AvailableArea()).isEmpty())
                ResetLayout();
        });
}

}  // namespace lab
