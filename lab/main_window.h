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

class QAction;
class QDockWidget;
class QLabel;
class QMenu;
class QProgressBar;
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
class GuideDialog;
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
class ShortcutsDialog;
class TextZoom;
class WindowActions;

// The lab's one window: the docks and views, opening files (dialog, recent
// list, drop) and closing. The document holds the state and the exploration
// the services around it; after each of the document's changes the window
// hands every view a snapshot of what it shows.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    using Playing = PlaybackController::Playing;

    // Plays on the default audio output.
    explicit MainWindow(QWidget* parent = nullptr);
    // Plays through output (a test's, say); the window takes it over.
    explicit MainWindow(std::unique_ptr<SoundOutput> output, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Opens path in the background; a file that cannot be used gets a message
    // box naming it and saying why, and the file shown before stays.
    void OpenFile(const QString& path);

    const document::Session& State() const { return controller_->State(); }
    SessionController* Controller() const { return controller_; }
    // Where sound actions belong.
    QMenu* SoundMenu() const;

    // The changes the controls make: N and order at once, the stretch once read.
    void SetN(int n) { controller_->SetN(n); }
    void SetOrder(analysis::Order order) { controller_->SetOrder(order); }
    void SetChannel(int channel);
    void SetStart(std::int64_t start) { controller_->SetStart(start); }
    void MoveStretchBy(std::int64_t frames) { controller_->MoveStretchBy(frames); }
    void FindLoudestStretch();

    // Sound: the source stretch or its rebuild, looped; what plays follows
    // every change of N, order, channel, stretch and file.
    void PlaySource() { playback_->PlaySource(); }
    void PlayRebuild() { playback_->PlayRebuild(); }
    // The file itself from the stretch on; the stretch follows the sound.
    void PlayFile() { playback_->PlayFile(); }
    void StopPlaying() { playback_->Stop(); }
    // Source to rebuild and back at the next turn of the loop (Space).
    void SwitchSourceAndRebuild() { playback_->SwitchSourceAndRebuild(); }
    Playing NowPlaying() const { return playback_->NowPlaying(); }

    // Exports to path; an error box says why one fails. True when written.
    bool ExportPicture(const QString& path);
    bool ExportTable(const QString& path);
    bool ExportSound(const QString& path);

    ControlPanel* Controls() const { return controls_; }
    SourcePanel* Source() const { return source_; }
    ShapeActions* Shaping() const { return shape_; }
    PresetActions* Presets() const { return presets_; }
    PlaybackController* Playback() const { return playback_; }
    // View → Error as Share of the Signal (checkable).
    QAction* ShareScaleAction() const { return shareScale_; }
    // Said in the status bar while Draw is on.
    QLabel* DrawingStatus() const { return drawingStatus_; }
    bool ExportSignal(const QString& path);
    OverviewView* Overview() const { return overview_; }
    SignalView* Signal() const { return signal_; }
    SpectrumView* Spectrum() const { return spectrum_; }
    SpectrogramView* Spectrogram() const { return spectrogram_; }
    // The views under their zoom bars, as their docks hold them.
    SpectrumPane* SpectrumArea() const { return spectrumPane_; }
    SpectrogramPane* SpectrogramArea() const { return spectrogramPane_; }
    SpectrogramController* SpectrogramCells() const { return spectrogramCells_; }
    ErrorCurveView* ErrorCurve() const { return errorCurve_; }
    ComponentsView* Components() const { return components_; }
    CoefficientTable* Coefficients() const { return table_; }
    CoefficientModel* CoefficientData() const { return model_; }
    QLabel* Summary() const { return summary_; }
    FileScanner* Scanner() const { return scanner_; }
    QStringList RecentFiles() const;
    QAction* PlaySourceAction() const { return playback_->PlaySourceAction(); }
    QAction* PlayRebuildAction() const { return playback_->PlayRebuildAction(); }
    QAction* PlayFileAction() const { return playback_->PlayFileAction(); }
    QAction* StopAction() const { return playback_->StopAction(); }
    QAction* SwitchAction() const { return playback_->SwitchAction(); }
    QSlider* VolumeSlider() const { return volume_; }
    QLabel* PlaybackStatus() const { return playbackStatus_; }
    // The message box shown, if any: there is never more than one.
    QMessageBox* ErrorBox() const { return errorBox_; }
    WindowActions* Actions() const { return actions_; }
    GuideDialog* Guide() const { return guide_; }
    // The size of every text (View → Zoom In, Zoom Out, Actual Size).
    TextZoom* Zoom() const { return zoom_; }
    // Help → Keyboard Shortcuts while it is open.
    ShortcutsDialog* Shortcuts() const;

    // The arrangement of the views that fits the window's screen (View → Reset Layout).
    void ResetLayout();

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
    void AddShapeMenus();
    // The presets' menu and toolbar, the drawing toolbar and the share scale.
    void AddTeachingActions();
    void CreateVolumeSlider();
    void CreateStatusBar();
    QDockWidget* AddDock(QWidget* widget, const QString& name, const QString& title);
    QRect AvailableArea() const;
    // Brings a window restored from the settings inside the screen, and its
    // layout back to the default when the saved one no longer fits.
    void FitToScreen();
    void ShowGuide();
    void Connect();
    void ReadSettings();
    void WriteSettings() const;

    void ShowState(document::Changes changes);
    void ShowFile();
    void ShowNothing();
    void ShowError(const QString& text, const QString& detail);
    void OpenWithDialog();
    void ShowAbout();
    // The zoom, What's This from the keyboard and the list of keys.
    void ConnectAccess();
    void ShowShortcuts();

    Exploration* exploration_ = nullptr;
    SessionController* controller_ = nullptr;  // the exploration's
    FileScanner* scanner_ = nullptr;           // the exploration's
    WindowActions* actions_ = nullptr;
    PlaybackController* playback_ = nullptr;
    class RecentFiles* recent_ = nullptr;
    Exports* exports_ = nullptr;

    ShapeActions* shape_ = nullptr;
    PresetActions* presets_ = nullptr;
    QAction* shareScale_ = nullptr;
    QLabel* drawingStatus_ = nullptr;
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
    GuideDialog* guide_ = nullptr;

    QLabel* summary_ = nullptr;
    QLabel* fileFacts_ = nullptr;
    QLabel* playbackStatus_ = nullptr;
    QSlider* volume_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPointer<QMessageBox> errorBox_;
    TextZoom* zoom_ = nullptr;
    QPointer<ShortcutsDialog> shortcuts_;
};

}  // namespace lab
