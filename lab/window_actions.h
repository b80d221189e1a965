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

    enum class Id {
        Open,
        ExportPicture,
        ExportTable,
        ExportSound,
        Quit,
        Loudest,
        MoreN,
        FewerN,
        Residual,
        FullRange,
        Decibel,
        ShareScale,
        ResetLayout,
        Guide,
        WhatsThis,
        ExplainFocused,
        Shortcuts,
        About,
        ZoomIn,
        ZoomOut,
        ActualSize,
    };

    // The window's action named id; the menus below hold them.
    QAction* Action(Id id) const;
    QMenu* RecentMenu() const { return recentMenu_; }
    QMenu* ViewMenu() const { return viewMenu_; }
    QMenu* SoundMenu() const { return soundMenu_; }

private:
    QAction* open_ = nullptr;
    QAction* exportPicture_ = nullptr;
    QAction* exportTable_ = nullptr;
    QAction* exportSound_ = nullptr;
    QAction* quit_ = nullptr;
    QAction* loudest_ = nullptr;
    QAction* moreN_ = nullptr;
    QAction* fewerN_ = nullptr;
    QAction* residual_ = nullptr;
    QAction* fullRange_ = nullptr;
    QAction* decibel_ = nullptr;
    QAction* shareScale_ = nullptr;  // the error curve in percent of the signal's RMS
    QAction* resetLayout_ = nullptr;
    QAction* guide_ = nullptr;
    QAction* whatsThis_ = nullptr;
    QAction* explainFocused_ = nullptr;  // Shift+F1: What's This of the control with the focus
    QAction* shortcuts_ = nullptr;
    QAction* about_ = nullptr;
    QAction* zoomIn_ = nullptr;
    QAction* zoomOut_ = nullptr;
    QAction* actualSize_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    QMenu* viewMenu_ = nullptr;
    QMenu* soundMenu_ = nullptr;
};

}  // namespace lab
