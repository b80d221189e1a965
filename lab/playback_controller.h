#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include <QObject>
#include <QString>

#include "analysis/sample_block.h"
#include "lab/session_controller.h"
#include "playback/error.h"
#include "playback/frame_source.h"
#include "playback/pitched_source.h"

class QAction;
class QDoubleSpinBox;
class QTimer;
class QWidget;

namespace lab {

class SoundOutput;

// Plays the shown stretch or its rebuild through a SoundOutput, looped, and
// keeps it following every change of the session; owns the sound actions and
// the pitch box and says what plays in a line for the status bar (the window
// shows it). The loop's fundamental is the pitch: by default a recording's own
// (its rate / 640, where the exact 640-sample loop plays) and 220 Hz for a
// wave or a drawing; at any pitch but the recording's own the table is
// synthesised at it (playback::PitchedSource), and a switch, an edit, a new N
// or a new pitch is heard from the next period.
class PlaybackController : public QObject {
    Q_OBJECT

public:
    // What is being played, if anything: a loop of the stretch or its rebuild, or the file itself.
    enum class Playing { Nothing, Source, Rebuild, File };

    // How often the play head is looked at while the file plays: the views follow it 40 times a second.
    static constexpr int FollowMilliseconds = 25;

    static constexpr int VolumeSteps = 100;  // the slider's range, 0..100 %

    // output becomes this object's child; the actions are window's.
    PlaybackController(std::unique_ptr<SoundOutput> output, const SessionController* session, QWidget* window);

    void PlaySource() { Play(Playing::Source); }
    void PlayRebuild() { Play(Playing::Rebuild); }
    // The file (the channel shown, or the mix) from the stretch on, at its rate.
    void PlayFile();
    // Stops; a file stops with the stretch where the sound was.
    void Stop();
    // Source to rebuild and back at the next turn of the loop.
    void SwitchSourceAndRebuild();
    Playing NowPlaying() const { return playing_; }

    // What plays follows the change from the loop's next turn; another file or
    // rate (a wave or a drawing after a file) starts the player again.
    void Follow(document::Changes changes);
    // Enables the actions and shows what plays (or why nothing can).
    void ShowState();

    void SetVolume(int steps);  // 0..VolumeSteps
    int Volume() const;

    // The loop's fundamental in Hz, kept until another file is opened; one the
    // rate cannot carry (playback::FundamentalProblem) is ignored.
    void SetPitch(double hz);
    // The fundamental what plays is heard at: the one set, else the default.
    double Pitch() const;
    // The pitch box for the sound toolbar (the window's child).
    QDoubleSpinBox* PitchBox() const { return pitchBox_; }

    QAction* PlaySourceAction() const { return playSource_; }
    QAction* PlayRebuildAction() const { return playRebuild_; }
    QAction* PlayFileAction() const { return playFile_; }
    QAction* StopAction() const { return stop_; }
    QAction* SwitchAction() const { return switch_; }

signals:
    // Playing the file: the frame now heard, where the stretch goes.
    void playHeadMoved(std::int64_t frame);
    // What plays, or why nothing can: empty when nothing is to be said.
    void statusChanged(const QString& status);

private:
    void Play(Playing what);
    void FollowPlayHead();
    std::shared_ptr<playback::FrameSource> FileSource() const;
    void ShowError(playback::Error error);
    analysis::SampleBlock BlockFor(Playing what) const;
    analysis::Partials PartialsFor(Playing what) const;
    // The exact 640-sample loop plays: the pitch is the rate's own for 640 samples.
    bool PlaysExactLoop() const;
    void ShowPitch();

    const SessionController* session_;
    SoundOutput* output_ = nullptr;  // a child
    Playing playing_ = Playing::Nothing;
    int rate_ = 0;   // what plays is played at
    QString error_;  // shown until the next play
    QAction* playSource_ = nullptr;
    QAction* playRebuild_ = nullptr;
    QAction* playFile_ = nullptr;
    QAction* stop_ = nullptr;
    QTimer* follow_ = nullptr;
    std::int64_t followed_ = -1;  // the frame last handed on
    QAction* switch_ = nullptr;
    int volume_ = VolumeSteps;
    std::optional<double> pitch_;                    // set by the user
    std::shared_ptr<playback::PitchedSource> tone_;  // while a loop plays at a pitch
    QDoubleSpinBox* pitchBox_ = nullptr;
};

}  // namespace lab
