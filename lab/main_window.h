#pragma once

#include <cstdint>
#include <memory>

#include <QMainWindow>
#include <QString>

class QDockWidget;
class QSlider;

namespace lab {

class CoefficientModel;
class CoefficientPane;
class CoefficientTable;
class ComponentsView;
class ControlPanel;
class ErrorBox;
class ErrorCurveView;
class Exploration;
class Exports;
class FileOpener;
class FileScanner;
class HelpWindows;
class OverviewView;
class PlaybackController;
class PresetActions;
class RecentFiles;
class SessionController;
class ShapeActions;
class SignalView;
class SourcePanel;
class SoundOutput;
class SpectrogramController;
class SpectrogramPane;
class SpectrogramView;
class SpectrumPane;
class SpectrumView;
class StatePresenter;
class StatusLine;
class TextZoom;
class WindowActions;
class WindowPlacement;

// The lab's one window: builds the views, docks, menus and settings and wires
// them to the document. The document holds the state and the exploration the
// services around it; the presenter shows each change in the views, the
// opener opens files, the placement keeps the window and docks on the screen.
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
    void Connect();
    // The zoom and the list of keys.
    void ConnectAccess();
    void ReadSettings();
    void WriteSettings() const;

    Exploration* exploration_ = nullptr;
    SessionController* controller_ = nullptr;  // the exploration's
    FileScanner* scanner_ = nullptr;           // the exploration's
    WindowActions* actions_ = nullptr;
    PlaybackController* playback_ = nullptr;
    class RecentFiles* recent_ = nullptr;
    Exports* exports_ = nullptr;
    FileOpener* opener_ = nullptr;
    StatePresenter* presenter_ = nullptr;
    ErrorBox* errors_ = nullptr;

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
    WindowPlacement* placement_ = nullptr;
    HelpWindows* help_ = nullptr;

    StatusLine* status_ = nullptr;
    QSlider* volume_ = nullptr;
    TextZoom* zoom_ = nullptr;
};

}  // namespace lab
