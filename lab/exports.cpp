/*
 * Writes what the session shows to a file: a picture, the table, the rebuild as sound or the
 * signal itself. Each method with a dialog asks for a path and hands it to the one that writes,
 * which reports through saved or failed. For pictures, FollowFocus notes which registered area had
 * the focus last, and PictureFront turns that into the figure, the spectrum or the spectrogram.
 * Until AddFront and SetViews have been called, the picture is the figure.
 */
#include "lab/exports.h"

#include <exception>
#include <filesystem>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QWidget>

#include "audio/sound_file.h"
#include "drawing/figure.h"
#include "files/atomic_file.h"
#include "lab/export_name.h"
#include "lab/recent_files.h"
#include "lab/session_controller.h"
#include "lab/spectrogram_view.h"
#include "lab/spectrum_view.h"
#include "report/export.h"
#include "report/number_text.h"

namespace lab {

namespace {

// Uses Qt's own encoding of file names, so that the path names the same file for the standard
// library as for the dialog that returned it. FileNameOf goes the other way with decodeName.
std::filesystem::path NativePath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

QString FileNameOf(const std::filesystem::path& path)
{
    return QFileInfo(QFile::decodeName(path.c_str())).fileName();
}

QString ChannelText(int channel)
{
    return channel == audio::MixChannel ? Exports::tr("mix") : Exports::tr("channel %1").arg(channel);
}

}  // namespace

// The window is the parent and so deletes this object. The session and the recent files are only
// borrowed and have to outlive it.
Exports::Exports(const SessionController* session, RecentFiles* recent, QWidget* window)
    : QObject(window), session_(session), recent_(recent), window_(window)
{
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FollowFocus(now); });
}

// Areas are tried in the order they were added and the first match wins, so an area nested in
// another has to be added before it.
void Exports::AddFront(QWidget* area, Front front)
{
    fronts_.push_back({area, front});
}

void Exports::SetViews(const SpectrumView* spectrum, const SpectrogramView* spectrogram)
{
    spectrum_ = spectrum;
    spectrogram_ = spectrogram;
}

void Exports::FollowFocus(QWidget* now)
{
    // The focus moving out to a control, a menu or another window leaves the view in front as it was.
    for (const FrontArea& front : fronts_) {
        // An area deleted since reads as null here, and now is null when the application itself
        // loses the focus. isAncestorOf stays within one window, so the focus in a dialog opened
        // from an area does not count as being in it.
        if (front.area && now != nullptr && (front.area == now || front.area->isAncestorOf(now))) {
            frontArea_ = front.area;
            front_ = front.front;
            return;
        }
    }
}

// Decided afresh at each call, since front_ only remembers the last focus and the view may have
// been hidden or emptied after it. The spectrum needs an open session, the spectrogram a file.
Exports::Front Exports::PictureFront() const
{
    const document::Session& state = session_->State();
    // A view closed since, or one with nothing to show, leaves the figure.
    if (!frontArea_ || !frontArea_->isVisible())
        return Front::Figure;
    if (front_ == Front::Spectrum && spectrum_ && state.IsOpen())
        return Front::Spectrum;
    if (front_ == Front::Spectrogram && spectrogram_ && state.HasFile())
        return Front::Spectrogram;
    return Front::Figure;
}

// Wave and drawn sources return early, so their titles carry the rate where a file's carry the
// time and the channel.
QString Exports::SelectionText() const
{
    const document::Session& state = session_->State();
    if (state.Kind() == document::SourceKind::Wave)
        return tr("%1 wave, %2 Hz").arg(QString::fromLatin1(analysis::WaveName(state.Wave().shape))).arg(state.Rate());
    if (state.Kind() == document::SourceKind::Drawn)
        return tr("drawn, %1 Hz").arg(state.Rate());
    // The stretch by its time, as a class reads it, rather than by its frames.
    return tr("%1, %2").arg(QString::fromStdString(report::StretchTimeText(state.Start(), state.Rate())),
                            ChannelText(state.Channel()));
}

// The file case reads the snapshot without a null test. It relies on Picture having found the
// session open before it calls the methods that use this title.
QString Exports::SourceTitle() const
{
    const document::Session& state = session_->State();
    return state.Kind() == document::SourceKind::Wave  ? tr("Built-in wave") :
           state.Kind() == document::SourceKind::Drawn ? tr("Drawn signal") :
                                                         FileNameOf(state.Snapshot()->path);
}

// Returns an empty path when the user cancels. A wave or a drawn signal has no file, so its name
// stands in for the sound's path: drawn, start 0, channel 1, N = 25 by amplitude as png suggests
// "drawn-0-n25-amplitude.png".
QString Exports::SaveFileName(const QString& title, const QString& suffix, const QString& filter)
{
    const document::Session& state = session_->State();
    const QString source =
        state.Kind() == document::SourceKind::File ?
            QFile::decodeName(state.Path().c_str()) :
            QString::fromLatin1(state.Kind() == document::SourceKind::Wave ? analysis::WaveName(state.Wave().shape) :
                                                                             std::string_view("drawn"));
    const QString suggested =
        QDir(recent_->LastFolder())
            .filePath(SuggestedExportName(source, state.Start(), state.Channel(), state.N(), state.Order(), suffix));
    return QFileDialog::getSaveFileName(window_, title, suggested, filter);
}

// With no session open this returns false without emitting failed, as do the other writers; failed
// is kept for a file that could not be written.
bool Exports::Picture(const QString& path)
{
    const document::Session& state = session_->State();
    if (!state.IsOpen())
        return false;
    QString error;
    // Chosen once and kept, so that the message afterwards names the same kind of picture as was
    // written.
    const Front front = PictureFront();
    const bool written = front == Front::Spectrum    ? SpectrumPicture(path, &error) :
                         front == Front::Spectrogram ? SpectrogramPicture(path, &error) :
                                                       FigurePicture(path, &error);
    if (!written) {
        emit failed(tr("The picture could not be saved to %1.").arg(QFileInfo(path).fileName()), error);
        return false;
    }
    const QString shown = QDir::toNativeSeparators(path);
    emit saved(front == Front::Spectrum    ? tr("Saved the spectrum as %1").arg(shown) :
               front == Front::Spectrogram ? tr("Saved the spectrogram as %1").arg(shown) :
                                             tr("Saved the picture as %1").arg(shown));
    return true;
}

bool Exports::FigurePicture(const QString& path, QString* error) const
{
    const document::Session& state = session_->State();
    // The figure shares this snapshot's decomposition.
    const std::shared_ptr<const document::Stretch> stretch = state.Snapshot();
    // The braces pair the stretch with a pointer into it: the figure points at the decomposition
    // but keeps the whole stretch alive.
    const drawing::Figure figure = drawing::MakeFigure({stretch, &stretch->decomposition}, state.Order(), state.N(),
                                                       stretch->info.rate, SourceTitle(), SelectionText());
    return drawing::SaveFigure(path, figure, error);
}

// spectrum_ is used without a null test because PictureFront picks this picture only while the
// view exists. The same holds for spectrogram_ below.
bool Exports::SpectrumPicture(const QString& path, QString* error) const
{
    const document::Session& state = session_->State();
    // The plot shares the view's snapshot of the tables.
    const drawing::SpectrumPlot plot = spectrum_->PicturePlot();
    const QString title = tr("%1, %2: amplitude spectrum, N = %3 %4")
                              .arg(SourceTitle(), SelectionText())
                              .arg(state.N())
                              .arg(drawing::OrderName(state.Order()));
    return drawing::SaveSpectrumPicture(path, plot, title, error);
}

// The title gives the visible part, not the whole file, and its end is the frame after the last
// one shown: 16000 frames from frame 8000 at 8000 Hz run from 1 s to 3 s.
bool Exports::SpectrogramPicture(const QString& path, QString* error) const
{
    const document::Session& state = session_->State();
    const QString title = tr("%1, %2, %3: harmonic amplitudes")
                              .arg(FileNameOf(state.Path()),
                                   QString::fromStdString(report::TimeRangeText(
                                       spectrogram_->FirstFrame(),
                                       spectrogram_->FirstFrame() + spectrogram_->VisibleFrames(), state.Info().rate)),
                                   ChannelText(state.Channel()));
    return drawing::SaveSpectrogram(path, spectrogram_->PicturePlot(title), error);
}

// A WriteError becomes failed and a false result; an exception of another type is not caught here.
bool Exports::Table(const QString& path)
{
    const document::Session& state = session_->State();
    if (!state.IsOpen())
        return false;
    try {
        files::WriteAtomically(NativePath(path), report::TablesCsv(state.Tables(), state.Rate()));
    } catch (const files::WriteError& error) {
        emit failed(tr("The table could not be saved to %1.").arg(QFileInfo(path).fileName()),
                    QString::fromLocal8Bit(error.what()));
        return false;
    }
    emit saved(tr("Saved the table as %1").arg(QDir::toNativeSeparators(path)));
    return true;
}

// Saves the rebuild, repeated to fill SoundSeconds. WriteLoop is given no format, so only the
// ending of path can tell WAV from FLAC.
bool Exports::Sound(const QString& path)
{
    const document::Session& state = session_->State();
    if (!state.IsOpen())
        return false;
    try {
        audio::WriteLoop(NativePath(path), state.Rebuild(), state.Rate(), SoundSeconds);
    } catch (const std::exception& error) {
        emit failed(tr("The sound could not be saved to %1.").arg(QFileInfo(path).fileName()),
                    QString::fromLocal8Bit(error.what()));
        return false;
    }
    emit saved(tr("Saved the sound as %1").arg(QDir::toNativeSeparators(path)));
    return true;
}

// Takes Source, the samples the rebuild approximates, where Sound takes Rebuild. At 8000 Hz one
// turn lasts 640 / 8000 = 0.08 s, so the loop is written once and not repeated.
bool Exports::Signal(const QString& path)
{
    const document::Session& state = session_->State();
    if (!state.IsOpen())
        return false;
    // Exactly one turn: 640 / rate seconds round back to 640 frames at any rate.
    const double oneTurn = static_cast<double>(analysis::SampleCount) / state.Rate();
    try {
        audio::WriteLoop(NativePath(path), state.Source(), state.Rate(), oneTurn);
    } catch (const std::exception& error) {
        emit failed(tr("The signal could not be saved to %1.").arg(QFileInfo(path).fileName()),
                    QString::fromLocal8Bit(error.what()));
        return false;
    }
    emit saved(tr("Saved the signal as %1").arg(QDir::toNativeSeparators(path)));
    return true;
}

// The filter chosen in the dialog is not passed on; the writers see only the path. The folder is
// remembered after a successful write, so a cancelled or failed export leaves the next dialog
// where it was.
void Exports::PictureWithDialog()
{
    const QString path = SaveFileName(tr("Export Picture"), QStringLiteral("png"),
                                      tr("PNG picture (*.png);;SVG drawing (*.svg);;PDF document (*.pdf)"));
    if (!path.isEmpty() && Picture(path))
        recent_->SetLastFolder(QFileInfo(path).absolutePath());
}

void Exports::TableWithDialog()
{
    const QString path = SaveFileName(tr("Export Table"), QStringLiteral("csv"), tr("CSV table (*.csv)"));
    if (!path.isEmpty() && Table(path))
        recent_->SetLastFolder(QFileInfo(path).absolutePath());
}

void Exports::SoundWithDialog()
{
    const QString path =
        SaveFileName(tr("Save Rebuild as Sound"), QStringLiteral("wav"), tr("WAV sound (*.wav);;FLAC sound (*.flac)"));
    if (!path.isEmpty() && Sound(path))
        recent_->SetLastFolder(QFileInfo(path).absolutePath());
}

// Suggests a fixed name rather than one from SaveFileName, because N and the order describe a
// rebuild and have no bearing on the samples saved here.
void Exports::SignalWithDialog()
{
    const QString path = QFileDialog::getSaveFileName(
        window_, tr("Save Signal As"), QDir(recent_->LastFolder()).filePath(QStringLiteral("signal.wav")),
        tr("WAV sound (*.wav)"));
    if (!path.isEmpty() && Signal(path))
        recent_->SetLastFolder(QFileInfo(path).absolutePath());
}

}  // namespace lab
