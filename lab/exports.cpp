#include "lab/exports.h"

#include <exception>
#include <filesystem>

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
#include "report/export.h"

namespace lab {

namespace {

std::filesystem::path NativePath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

QString FileNameOf(const std::filesystem::path& path)
{
    return QFileInfo(QFile::decodeName(path.c_str())).fileName();
}

}  // namespace

Exports::Exports(const SessionController* session, RecentFiles* recent, QWidget* window)
    : QObject(window), session_(session), recent_(recent), window_(window)
{}

QString Exports::SelectionText() const
{
    const document::Session& state = session_->State();
    if (state.Kind() == document::SourceKind::Wave)
        return tr("%1 wave, %2 Hz").arg(QString::fromLatin1(analysis::WaveName(state.Wave().shape))).arg(state.Rate());
    if (state.Kind() == document::SourceKind::Drawn)
        return tr("drawn, %1 Hz").arg(state.Rate());
    const int channel = state.Channel();
    const QString channelText = channel == audio::MixChannel ? tr("mix") : tr("channel %1").arg(channel);
    return tr("frames %1..%2, %3").arg(state.Start()).arg(state.Start() + analysis::SampleCount - 1).arg(channelText);
}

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

bool Exports::Picture(const QString& path)
{
    const document::Session& state = session_->State();
    if (!state.IsOpen())
        return false;
    // The figure draws from this snapshot, which lives as long as it.
    const std::shared_ptr<const document::Stretch> stretch = state.Snapshot();
    analysis::SampleBlock rebuilt;
    const drawing::Figure figure =
        drawing::MakeFigure(stretch->decomposition, state.Order(), state.N(), stretch->info.rate,
                            state.Kind() == document::SourceKind::Wave  ? tr("Built-in wave") :
                            state.Kind() == document::SourceKind::Drawn ? tr("Drawn signal") :
                                                                          FileNameOf(stretch->path),
                            SelectionText(), rebuilt);
    QString error;
    if (!drawing::SaveFigure(path, figure, &error)) {
        emit failed(tr("The picture could not be saved to %1.").arg(QFileInfo(path).fileName()), error);
        return false;
    }
    return true;
}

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
    return true;
}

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
    return true;
}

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
    return true;
}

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

void Exports::SignalWithDialog()
{
    const QString path = QFileDialog::getSaveFileName(
        window_, tr("Save Signal As"), QDir(recent_->LastFolder()).filePath(QStringLiteral("signal.wav")),
        tr("WAV sound (*.wav)"));
    if (!path.isEmpty() && Signal(path))
        recent_->SetLastFolder(QFileInfo(path).absolutePath());
}

}  // namespace lab
