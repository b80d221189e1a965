#pragma once

#include <QObject>

class QAction;
class QMainWindow;
class QMenu;
class QWidget;

namespace lab {

class PlaybackController;
class PresetActions;
class ShapeActions;

// The window's actions (texts, shortcuts, tips) and the menus and tool bar
// that hold them. Who answers an action is wired by the window.
class WindowActions : public QObject {
    Q_OBJECT

public:
    explicit WindowActions(QMainWindow* window);

    // The menu bar and the tool bars: sound (with volume and pitch on it), presets and drawing; the
    // View menu lists the window's docks. The shaping and presets' actions go in where they belong.
    void CreateMenus(QMainWindow* window, const PlaybackController& playback, QWidget* volume,
                     const ShapeActions& shape, const PresetActions& presets);
    // The actions that need an open file.
    void SetFileOpen(bool open);

    // Shows the What's This text of the focused control, or of the nearest of
    // its parents that has one; with none, the pointer asks as the menu's item does.
    static void ExplainFocused();

    QAction* open = nullptr;
    QAction* exportPicture = nullptr;
    QAction* exportTable = nullptr;
    QAction* exportSound = nullptr;
    QAction* quit = nullptr;
    QAction* loudest = nullptr;
    QAction* moreN = nullptr;
    QAction* fewerN = nullptr;
    QAction* residual = nullptr;
    QAction* fullRange = nullptr;
    QAction* decibel = nullptr;
    QAction* shareScale = nullptr;  // the error curve in percent of the signal's RMS
    QAction* resetLayout = nullptr;
    QAction* guide = nullptr;
    QAction* whatsThis = nullptr;
    QAction* explainFocused = nullptr;  // Shift+F1: What's This of the control with the focus
    QAction* shortcuts = nullptr;
    QAction* about = nullptr;
    QAction* zoomIn = nullptr;
    QAction* zoomOut = nullptr;
    QAction* actualSize = nullptr;
    QMenu* fileMenu = nullptr;
    QMenu* recentMenu = nullptr;
    QMenu* viewMenu = nullptr;
    QMenu* soundMenu = nullptr;
};

}  // namespace lab
