#pragma once

#include <cstdint>
#include <memory>

#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>

#include "analysis/sweep.h"
#include "lab/playback_controller.h"
#include "lab/session_controller.h"
#include "lab/window_layout.h"

class QDockWidget;
class QSlider;

namespace lab {

class CoefficientModel;
class CoefficientPane;
class CoefficientTable;
class ComponentsView;
class ControlPanel;
class ErrorCurveView;
class Exploration;
class Exports;
class FileScanner;
class HelpWindows;
class OverviewView;
class PresetActions;
class RecentFiles;
class ShapeActions;
class SignalView;
class SourcePanel;
class SoundOutput;
class SpectrogramController;
class SpectrogramPane;
class SpectrogramView;
class SpectrumPane;
class SpectrumView;
class StatusLine;
class TextZoom;
class WindowActions;

// The lab's one window: the docks and views, opening files (dialog, recent
// list, drop) and closing. The document holds the state and the exploration
// the services around it; after each of the document's changes the window
// hands every view a snapshot of what it shows.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    // Plays on the default audio output.
    explicit MainWindow(QWidget* parent = nullptr);
    // Plays through output (a test's, say); the window takes it over.
    explicit MainWindow(std::unique_ptr<SoundOutput> output, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Opens path in the background; a file that cannot be used gets a message
    // box naming it and saying why, and the file shown before stays.
    void OpenFile(const QString& path);

signals:
    // After any change of the file, stretch, channel, N or order is shown.
    void stateChanged();
    // The overview's envelope of the open file and channel has arrived and is shown.
    void overviewReady();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void childEvent(QChildEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateViews();
    QDockWidget* AddDock(QWidget* widget, const QString& name, const QString& title);
    QRect AvailableArea() const;
    // Brings a window restored from the settings inside the screen, and its
    // layout back to the default when the saved one no longer fits.
    void FitToScreen();
    void Connect();
    void ReadSettings();
    void WriteSettings() const;

    void ShowState(document::Changes changes);
    void ShowFile();
    void ShowNothing();
    void ShowError(const QString& text, const QString& detail);
    void OpenWithDialog();
    // The zoom and the list of keys.
    void ConnectAccess();
    // The arrangement of the views that fits the window's screen (View → Reset Layout).
    void ResetLayout();

    Exploration* exploration_ = nullptr;
    SessionController* controller_ = nullptr;  // the exploration's
    FileScanner* scanner_ = nullptr;           // the exploration's
    WindowActions* actions_ = nullptr;
    PlaybackController* playback_ = nullptr;
    class RecentFiles* recent_ = nullptr;
    Exports* exports_ = nullptr;

    ShapeActions* shape_ = nullptr;
    PresetActions* presets_ = nullptr;
    ControlPanel* controls_ = nullptr;
    SourcePanel* source_ = nullptr;
    OverviewView* overview_ = nullptr;
    SignalView* signal_ = nullptr;
    SpectrumView* spectrum_ = nullptr;
    SpectrogramView* spectrogram_ = nullptr;
    SpectrumPane* spectrumPane_ = nullptr;
    SpectrogramPane* spectrogramPane_ = nullptr;
    SpectrogramController* spectrogramCells_ = nullptr;  // the exploration's
    ErrorCurveView* errorCurve_ = nullptr;
    ComponentsView* components_ = nullptr;
    CoefficientModel* model_ = nullptr;
    CoefficientTable* table_ = nullptr;
    CoefficientPane* tablePane_ = nullptr;
    LayoutDocks docks_;
    DefaultLayouts defaultLayouts_;
    QSize builtFor_;          // the available area the docks were first laid out for
    QByteArray savedLayout_;  // restored once the window is shown (see FitToScreen)
    bool fittedToScreen_ = false;
    HelpWindows* help_ = nullptr;

    StatusLine* status_ = nullptr;
    QSlider* volume_ = nullptr;
    QPointer<QMessageBox> errorBox_;
    TextZoom* zoom_ = nullptr;
};

}  // namespace lab
