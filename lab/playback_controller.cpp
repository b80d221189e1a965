/*
 * Keeps one sound going at a time, over one of two routes into the output: a sample block (Start,
 * SetBlock) for the exact loop, or a frame source (StartFile) for the file and for a synthesised
 * tone. playing_ says what sounds, and during a loop a non-null tone_ means the synthesised route;
 * Play chooses the route by asking PlaysExactLoop. Session changes come in through Follow, pitch
 * changes through SetPitch, and the output's own end or failure through its two signals. ShowState
 * then derives the enabled actions and the status line from those members.
 */
#include "lab/playback_controller.h"

#include <algorithm>
#include <cmath>

#include <QAction>
#include <QDoubleSpinBox>
#include <QSignalBlocker>
#include <QTimer>
#include <QWidget>

#include "analysis/partials.h"
#include "lab/file_frame_source.h"
#include "lab/screen_number.h"
#include "lab/sound_output.h"
#include "playback/error.h"
#include "playback/pitched_tone.h"

namespace lab {

namespace {

constexpr int PitchDecimals = 2;
constexpr double LowestPitch = 1.0;
constexpr double PitchStep = 10.0;

// "220", "12.5", "68.91": the box's decimals without the trailing zeros.
QString PitchText(double hz)
{
    // 44100 / 640 = 68.90625 is not whole, so it goes on to the two-decimal text; 48000 / 640 = 75
    // is, and is shown without a decimal point.
    const double whole = std::round(hz);
    if (hz == whole)
        return ScreenNumber(static_cast<long long>(whole));
    QString text = ScreenNumber(hz, PitchDecimals);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    return text;
}

}  // namespace

PlaybackController::PlaybackController(std::unique_ptr<SoundOutput> output, const SessionController* session,
                                       QWidget* window)
    : QObject(window), session_(session), output_(output.release())
{
    // release() gave up the unique_ptr's ownership, so from here on the parent is what deletes the
    // output.
    output_->setParent(this);

    playSource_ = new QAction(tr("Play &source"), window);
    playSource_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    playSource_->setToolTip(tr("Play the 640 source samples over and over (Ctrl+Shift+P)"));
    connect(playSource_, &QAction::triggered, this, &PlaybackController::PlaySource);
    playRebuild_ = new QAction(tr("Play &rebuild"), window);
    playRebuild_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    playRebuild_->setToolTip(tr("Play the rebuild from N sinusoids over and over (Ctrl+P)"));
    connect(playRebuild_, &QAction::triggered, this, &PlaybackController::PlayRebuild);
    playFile_ = new QAction(tr("Play &file"), window);
    playFile_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    playFile_->setToolTip(tr("Play the file itself from the stretch on; the views follow the sound (Ctrl+Shift+F)"));
    connect(playFile_, &QAction::triggered, this, &PlaybackController::PlayFile);
    follow_ = new QTimer(this);
    follow_->setInterval(FollowMilliseconds);
    connect(follow_, &QTimer::timeout, this, &PlaybackController::FollowPlayHead);
    stop_ = new QAction(tr("S&top"), window);
    stop_->setShortcut(QKeySequence(Qt::Key_Escape));
    stop_->setToolTip(tr("Stop playing (Esc)"));
    connect(stop_, &QAction::triggered, this, &PlaybackController::Stop);
    // Window-wide, so that Space compares source and rebuild wherever the focus
    // is; it is enabled only while playing, and a focused button or check box
    // gets Space as usual otherwise.
    switch_ = new QAction(tr("S&witch Source and Rebuild"), window);
    switch_->setShortcut(QKeySequence(Qt::Key_Space));
    connect(switch_, &QAction::triggered, this, &PlaybackController::SwitchSourceAndRebuild);
    // A shortcut answers only once its action is on a widget, so this one is put on the window
    // itself.
    window->addAction(switch_);

    connect(output_, &SoundOutput::playingChanged, this, [this](bool playing) {
        if (!playing && playing_ == Playing::File) {
            // Played to its end (a Stop or an error says Nothing first): the
            // stretch goes to the end too. The play head trails the output's
            // buffer, so it was last seen that far before the end, and a play
            // started within the buffer of the end never moved it.
            follow_->stop();
            emit playHeadMoved(session_->State().Info().frames);
        }
        // A true needs no bookkeeping: PlayFile and Play set playing_ from what their start call
        // returns.
        if (!playing) {
            playing_ = Playing::Nothing;
            tone_.reset();
        }
        ShowState();
    });
    connect(output_, &SoundOutput::errorOccurred, this, &PlaybackController::ShowError);

    pitchBox_ = new QDoubleSpinBox(window);
    pitchBox_->setDecimals(PitchDecimals);
    pitchBox_->setSingleStep(PitchStep);
    pitchBox_->setSuffix(tr(" Hz"));
    pitchBox_->setAccessibleName(tr("Pitch"));
    pitchBox_->setToolTip(
        tr("The loop's fundamental: 220 Hz for a wave or a drawing, a recording's own (its rate / 640)"));
    pitchBox_->setWhatsThis(
        tr("<p><b>Pitch</b>: the fundamental the 640 samples are heard at, looped. At a recording's own "
           "(its rate / 640) the exact rebuild plays; at any other the same harmonics are summed at whole "
           "multiples of this pitch, those at or above half the rate left out. A change is heard from the "
           "next period.</p>"));
    // The value is reported on Enter or when the focus leaves, not at each key, so typing 220 does
    // not retune the loop to 2 and 22 on the way.
    pitchBox_->setKeyboardTracking(false);
    connect(pitchBox_, &QDoubleSpinBox::valueChanged, this, &PlaybackController::SetPitch);
    ShowPitch();
}

// A stored pitch is checked against the present rate at each call and passed over, not erased,
// when the rate cannot carry it. 5000 Hz is above half of 8000, so the default is returned there,
// but the same stored value counts again at 44100.
double PlaybackController::Pitch() const
{
    const document::Session& state = session_->State();
    const int rate = state.IsOpen() ? state.Rate() : document::DefaultSignalRate;
    if (pitch_ && playback::FundamentalProblem(*pitch_, rate).empty())
        return *pitch_;
    return playback::DefaultFundamental(state.Kind() == document::SourceKind::File, rate);
}

void PlaybackController::SetPitch(double hz)
{
    const document::Session& state = session_->State();
    const int rate = state.IsOpen() ? state.Rate() : document::DefaultSignalRate;
    // Only a pitch already stored counts as unchanged. The default entered while pitch_ is empty
    // is stored, and from then on it is kept as a chosen pitch until Follow clears it.
    if (!playback::FundamentalProblem(hz, rate).empty() || (pitch_ && *pitch_ == hz)) {
        ShowPitch();  // the box back to the pitch in use
        return;
    }
    // Must be asked before pitch_ is written, because PlaysExactLoop reads it through Pitch().
    const bool wasExact = PlaysExactLoop();
    pitch_ = hz;
    // A playing file is left alone, as the pitch concerns the loops only. At 48000 Hz the
    // recording's own pitch is 75: going from 75 to 85 changes the route and needs Play, while 85
    // to 95 only retunes the running tone.
    if (playing_ == Playing::Source || playing_ == Playing::Rebuild) {
        if (wasExact != PlaysExactLoop())
            Play(playing_);  // from the loop to the synthesis or back
        else if (tone_)
            tone_->SetFundamental(Pitch());
    }
    ShowPitch();
    ShowState();
}

void PlaybackController::ShowPitch()
{
    const document::Session& state = session_->State();
    const int rate = state.IsOpen() ? state.Rate() : document::DefaultSignalRate;
    // Without the blocker, setting the range or value could emit valueChanged and come back
    // through SetPitch, which would store a mere default as the user's choice.
    const QSignalBlocker blocker(pitchBox_);
    // Below half the rate, the highest a fundamental can be, by the box's least step.
    pitchBox_->setRange(LowestPitch, rate / 2.0 - std::pow(10.0, -PitchDecimals));
    // The range has to be set first, since setValue clamps to the one in force: 1 to 23999.99 at
    // 48000 Hz. The box also rounds, showing 68.91 for 68.90625, while Pitch() keeps the full
    // value.
    pitchBox_->setValue(Pitch());
}

// The two doubles are compared exactly and the kind of source is not asked. At 48000 Hz a wave set
// to 75 plays the exact loop too, whereas at 44100 Hz an entered 68.91 differs from 68.90625 and
// is synthesised.
bool PlaybackController::PlaysExactLoop() const
{
    const document::Session& state = session_->State();
    return !state.IsOpen() || Pitch() == playback::RecordingFundamental(state.Rate());
}

analysis::Partials PlaybackController::PartialsFor(Playing what) const
{
    const document::Session& state = session_->State();
    if (what == Playing::Source) {
        // Every harmonic as analysed: the samples themselves, at the pitch.
        return analysis::PartialsInUse(state.Decomposition().analysed, analysis::HighestHarmonic, {});
    }
    // N, the tables and the switches are read at the time of the call, so a running tone needs a
    // new set after each edit; Follow hands it over.
    return analysis::PartialsInUse(state.Tables(), state.N(), state.Shaping().switches);
}

void PlaybackController::SetVolume(int steps)
{
    volume_ = std::clamp(steps, 0, VolumeSteps);
    // The cast keeps the fraction: step 30 gives 0.3, where an integer division would give 0.
    // Steps outside the range were clamped above, so the output gets 0 to 1.
    output_->SetVolume(static_cast<double>(volume_) / VolumeSteps);
}

int PlaybackController::Volume() const
{
    return volume_;
}

std::shared_ptr<playback::FrameSource> PlaybackController::FileSource() const
{
    const document::Session& state = session_->State();
    // Each call builds a new source for the channel requested now, which is why Follow can change
    // channels by handing over another one.
    return std::make_shared<FileFrameSource>(state.Path(), session_->Document().RequestedChannel(),
                                             session_->Document().Store());
}

void PlaybackController::PlayFile()
{
    const document::Session& state = session_->State();
    if (!state.HasFile())
        return;
    // Cleared before the start and not after it, so that a message ShowError stores during the
    // start call survives to ShowState.
    error_.clear();
    tone_.reset();
    const std::int64_t first = session_->Document().RequestedStart();
    // The starting frame counts as already handed on: the views are there, and need no move until
    // the sound has left it.
    followed_ = first;
    playing_ = output_->StartFile(FileSource(), first, state.Rate()) ? Playing::File : Playing::Nothing;
    if (playing_ == Playing::File)
        follow_->start();
    ShowState();
}

void PlaybackController::FollowPlayHead()
{
    const std::int64_t frame = output_->HeardFrame();
    // A negative frame is taken as no position yet. A repeated frame is dropped, so the views are
    // not moved again when the play head stood still between two ticks.
    if (playing_ != Playing::File || frame < 0 || frame == followed_)
        return;
    followed_ = frame;
    emit playHeadMoved(frame);
}

void PlaybackController::Stop()
{
    if (playing_ == Playing::Nothing)
        return;
    // Has to run while playing_ is still File, as FollowPlayHead does nothing in any other state.
    if (playing_ == Playing::File)
        FollowPlayHead();  // the stretch stays where the sound was
    follow_->stop();
    // Set before the output stops: a playingChanged(false) that still found File here would pass
    // for the file's natural end and send the stretch to the last frame.
    playing_ = Playing::Nothing;
    tone_.reset();
    output_->Stop();
    ShowState();
}

void PlaybackController::SwitchSourceAndRebuild()
{
    if (playing_ == Playing::Source || playing_ == Playing::Rebuild)
        Play(playing_ == Playing::Source ? Playing::Rebuild : Playing::Source);
}

analysis::SampleBlock PlaybackController::BlockFor(Playing what) const
{
    const document::Session& state = session_->State();
    // Anything but Source yields the rebuild, so callers rule out Nothing and File first, as Play
    // and Follow do.
    return what == Playing::Source ? state.Source() : state.Rebuild();
}

void PlaybackController::Play(Playing what)
{
    if (!session_->State().IsOpen() || what == Playing::Nothing)
        return;
    if (what == Playing::File) {
        PlayFile();
        return;
    }
    // The file may have been playing until now, and a loop has no play head for the views to
    // follow.
    follow_->stop();
    error_.clear();
    const int rate = session_->State().Rate();
    if (PlaysExactLoop()) {
        // While playing at the file's rate this only hands over the block: the
        // switch lands on a turn of the loop.
        tone_.reset();
        rate_ = rate;
        playing_ = output_->Start(BlockFor(what), rate_) ? what : Playing::Nothing;
    } else if (tone_ && rate == rate_ && (playing_ == Playing::Source || playing_ == Playing::Rebuild)) {
        // The tone plays on: the other table lands on its next period.
        tone_->SetPartials(PartialsFor(what));
        playing_ = what;
    } else {
        rate_ = rate;
        // The output plays this same object, and tone_ keeps hold of it so that SetPitch and
        // Follow can alter it while it sounds.
        tone_ = std::make_shared<playback::PitchedSource>(rate_, Pitch(), PartialsFor(what));
        playing_ = output_->StartFile(tone_, 0, rate_) ? what : Playing::Nothing;
    }
    ShowState();
}

// Changes as little as the edit allows. A loop is started again only for another file, another
// rate or the wrong route: PlaysExactLoop() == (tone_ != nullptr) holds when the exact loop is
// wanted but a tone exists, or synthesis is wanted and none does. Otherwise the running tone gets
// new partials, or the running loop a new block.
void PlaybackController::Follow(document::Changes changes)
{
    // Comes before ShowPitch and the route test below, since both read Pitch().
    if (changes.Has(document::Change::File))
        pitch_.reset();  // another recording is heard at its own pitch
    ShowPitch();
    // Changes to N or the switches do not reach a playing file, because they shape only the
    // rebuild.
    if (playing_ == Playing::File) {
        // The stretch follows the sound, not the other way round; another channel goes on from the same frame.
        if (changes.Has(document::Change::File))
            Stop();
        else if (changes.Has(document::Change::Channel))
            output_->SetSource(FileSource());
    } else if (playing_ != Playing::Nothing &&
               (changes.Has(document::Change::File) || session_->State().Rate() != rate_ ||
                PlaysExactLoop() == (tone_ != nullptr)))
        Play(playing_);
    else if (playing_ != Playing::Nothing && tone_)
        tone_->SetPartials(PartialsFor(playing_));
    else if (playing_ != Playing::Nothing)
        output_->SetBlock(BlockFor(playing_));
    ShowState();
}

void PlaybackController::ShowError(playback::Error error)
{
    // Set first, so that a playingChanged(false) arriving later is not taken for the end of the
    // file.
    playing_ = Playing::Nothing;
    tone_.reset();
    // In the status bar, not a box: the window goes on working without sound.
    switch (error) {
    case playback::Error::NoDevice:
        error_ = tr("No audio output device: nothing can be played.");
        break;
    case playback::Error::ServerNotRunning:
        error_ = tr("The sound server is not running: nothing can be played.");
        break;
    case playback::Error::ServerNotAnswering:
        error_ = tr("The sound server does not answer.");
        break;
    case playback::Error::ServerRestarted:
        error_ = tr("The sound server was restarted: start the lab again to play.");
        break;
    case playback::Error::UnsupportedRate:
        error_ = tr("The audio output cannot play at %1 Hz.").arg(session_->State().Rate());
        break;
    case playback::Error::OpenFailed:
        error_ = tr("The audio output could not be opened.");
        break;
    case playback::Error::OutputFailed:
        error_ = tr("The audio output stopped working.");
        break;
    }
    ShowState();
}

void PlaybackController::ShowState()
{
    const bool open = session_->State().IsOpen();
    // The action for what already plays is off, while the others stay on, so one sound can be
    // exchanged for another without a Stop between.
    playSource_->setEnabled(open && playing_ != Playing::Source);
    // A wave or a drawing shown without a file has no file to play.
    playFile_->setEnabled(session_->State().HasFile() && playing_ != Playing::File);
    playRebuild_->setEnabled(open && playing_ != Playing::Rebuild);
    stop_->setEnabled(playing_ != Playing::Nothing);
    switch_->setEnabled(playing_ == Playing::Source || playing_ == Playing::Rebuild);
    // Every playing state below replaces this text, so an error, or an empty line, shows only
    // while nothing plays.
    QString text = error_;
    if (playing_ == Playing::Source)
        text = tr("Playing the source (Space: the rebuild)");
    else if (playing_ == Playing::File)
        text = tr("Playing the file (Esc: stop)");
    else if (playing_ == Playing::Rebuild && tone_)
        text = tr("Playing the rebuild from N = %1 at %2 Hz (Space: the source)")
                   .arg(session_->State().N())
                   .arg(PitchText(Pitch()));
    else if (playing_ == Playing::Rebuild)
        text = tr("Playing the rebuild from N = %1 (Space: the source)").arg(session_->State().N());
    emit statusChanged(text);
}

}  // namespace lab
