#pragma once

#include <cstdint>
#include <memory>

#include <QMainWindow>
#include <QStringList>

#include "analysis/sample_block.h"
#include "analysis/sweep.h"
#include "lab/session.h"
#include "playback/error.h"

class QAction;
class QDockWidget;
class QLabel;
class QMenu;
class QProgressBar;
class QSlider;

namespace lab {

class CoefficientModel;
class CoefficientTable;
class ControlPanel;
class ErrorCurveView;
class FileScanner;
class OverviewView;
class SignalView;
class SoundOutput;
class SpectrumView;

// The lab's one window. It owns the session (the program's whole state) and
// hands each view what it shows after every change; the views only paint.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    // What is being played, if anything.
    enum class Playing { Nothing, Source, Rebuild };

    // Plays on the default audio output.
    explicit MainWindow(QWidget* parent = nullptr);
    // Plays through output (a test's, say); the window takes it over.
    explicit MainWindow(std::unique_ptr<SoundOutput> output, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Opens path; a file that cannot be used gets a message box naming it and
    // saying why, and the file shown before stays. True when opened.
    bool OpenFile(const QString& path);

    // The state, for actions that act on what is shown (playing it, say).
    const Session& State() const { return session_; }
    const analysis::SampleBlock& CurrentBlock() const { return session_.Source(); }
    analysis::SampleBlock CurrentRebuild() const { return session_.Rebuild(); }
    int Rate() const { return session_.Rate(); }
    // Where sound actions belong.
    QMenu* SoundMenu() const { return soundMenu_; }

    // The changes the controls make, each shown at once.
    void SetN(int n);
    void SetOrder(analysis::Order order);
    void SetChannel(int channel);
    void SetStart(std::int64_t start);
    void MoveStretchBy(std::int64_t frames);
    void FindLoudestStretch();

    // Sound: the source stretch or its rebuild, looped; what plays follows
    // every change of N, order, channel, stretch and file.
    void PlaySource();
    void PlayRebuild();
    void StopPlaying();
    // Source to rebuild and back at the next turn of the loop (Space).
    void SwitchSourceAndRebuild();
    Playing NowPlaying() const { return playing_; }

    // Exports to path; an error box says why one fails. True when written.
    bool ExportPicture(const QString& path);
    bool ExportTable(const QString& path);
    bool ExportSound(const QString& path);

    ControlPanel* Controls() const { return controls_; }
    OverviewView* Overview() const { return overview_; }
    SignalView* Signal() const { return signal_; }
    SpectrumView* Spectrum() const { return spectrum_; }
    ErrorCurveView* ErrorCurve() const { return errorCurve_; }
    CoefficientTable* Coefficients() const { return table_; }
    CoefficientModel* CoefficientData() const { return model_; }
    QLabel* Summary() const { return summary_; }
    FileScanner* Scanner() const { return scanner_; }
    QStringList RecentFiles() const { return recentFiles_; }
    QAction* PlaySourceAction() const { return playSourceAction_; }
    QAction* PlayRebuildAction() const { return playRebuildAction_; }
    QAction* StopAction() const { return stopAction_; }
    QAction* SwitchAction() const { return switchAction_; }
    QSlider* VolumeSlider() const { return volume_; }
    QLabel* PlaybackStatus() const { return playbackStatus_; }

signals:
    // After any change of the file, stretch, channel, N or order.
    void stateChanged();
    // The overview's envelope of the open file and channel has arrived and is shown.
    void overviewReady();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // How far a change reaches: later ones include the earlier ones' work.
    enum class Change { N, Order, Stretch, File };

    void CreateActions();
    void CreateSoundActions();
    void CreateMenus();
    void CreateViews();
    void CreateStatusBar();
    QDockWidget* AddDock(QWidget* widget, const QString& name, const QString& title, Qt::DockWidgetArea area);
    void ConnectControls();
    void ReadSettings();
    void WriteSettings() const;

    void ShowState(Change change);
    void ShowNothing();
    void StartOverview();
    void ShowError(const QString& text, const QString& detail);
    void Play(Playing what);
    void FollowPlayback(Change change);
    void ShowPlayback();
    void ShowPlaybackError(playback::Error error);
    analysis::SampleBlock BlockFor(Playing what) const;
    void RememberFile(const QString& path);
    void UpdateRecentMenu();
    QString SaveFileName(const QString& title, const QString& suffix, const QString& filter);
    QString SelectionText() const;

    void OpenWithDialog();
    void ExportPictureWithDialog();
    void ExportTableWithDialog();
    void ExportSoundWithDialog();
    void ShowAbout();

    Session session_;
    QString filePath_;  // as the user named it
    QStringList recentFiles_;
    QString lastFolder_;

    ControlPanel* controls_ = nullptr;
    OverviewView* overview_ = nullptr;
    SignalView* signal_ = nullptr;
    SpectrumView* spectrum_ = nullptr;
    ErrorCurveView* errorCurve_ = nullptr;
    CoefficientModel* model_ = nullptr;
    CoefficientTable* table_ = nullptr;
    FileScanner* scanner_ = nullptr;
    SoundOutput* output_ = nullptr;  // a child
    Playing playing_ = Playing::Nothing;
    QString playbackError_;  // shown until the next play

    QLabel* summary_ = nullptr;
    QLabel* fileFacts_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* playbackStatus_ = nullptr;
    QSlider* volume_ = nullptr;

    QAction* openAction_ = nullptr;
    QAction* exportPictureAction_ = nullptr;
    QAction* exportTableAction_ = nullptr;
    QAction* exportSoundAction_ = nullptr;
    QAction* quitAction_ = nullptr;
    QAction* loudestAction_ = nullptr;
    QAction* moreNAction_ = nullptr;
    QAction* fewerNAction_ = nullptr;
    QAction* residualAction_ = nullptr;
    QAction* fullRangeAction_ = nullptr;
    QAction* decibelAction_ = nullptr;
    QAction* aboutAction_ = nullptr;
    QAction* playSourceAction_ = nullptr;
    QAction* playRebuildAction_ = nullptr;
    QAction* stopAction_ = nullptr;
    QAction* switchAction_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    QMenu* viewMenu_ = nullptr;
    QMenu* soundMenu_ = nullptr;
};

}  // namespace lab
