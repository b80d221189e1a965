#pragma once

#include <array>

#include <QObject>

class QAction;
class QMainWindow;
class QMenu;
class QWidget;

namespace lab {

class SessionController;

// The actions that shape the signal: drawing and its undo, the harmonic keys
// (1..9 and 0 mute or unmute harmonics 1..10, with Shift solo them), Reset
// Edits, Save Signal As and the periodic extension. They answer through the
// document's adapter; the window puts them in its menus and the harmonic keys
// on the views and the table.
class ShapeActions : public QObject {
    Q_OBJECT

public:
    static constexpr int KeyedHarmonics = 10;

    ShapeActions(SessionController* controller, QMainWindow* window);

    // The harmonic keys act while the focus is on widget or inside it.
    void AddHarmonicKeys(QWidget* widget) const;
    // The Edit menu's actions, in order.
    void FillEditMenu(QMenu* menu) const;
    // Enables what the session allows now.
    void ShowState();

    enum class Id {
        Draw,  // checkable: the signal view's Draw mode
        Undo,
        Redo,
        ClearDrawing,
        ResetEdits,
        SaveSignal,
        PeriodicExtension,  // checkable
    };
    QAction* Action(Id id) const;

private:
    SessionController* controller_;
    QAction* draw_ = nullptr;
    QAction* undo_ = nullptr;
    QAction* redo_ = nullptr;
    QAction* clearDrawing_ = nullptr;
    QAction* resetEdits_ = nullptr;
    QAction* saveSignal_ = nullptr;
    QAction* periodicExtension_ = nullptr;
    std::array<QAction*, KeyedHarmonics> mute_{};
    std::array<QAction*, KeyedHarmonics> solo_{};
};

}  // namespace lab
