#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include "audio/sound_file.h"

class QWidget;

namespace lab {

class RecentFiles;
class SessionController;
class SpectrogramView;
class SpectrumView;

// Exports of what is shown: the picture (PNG, SVG, PDF), the coefficient
// table as CSV and the rebuild looped as a sound, each made from one snapshot
// of the session taken when asked, so that nothing changes under it. The
// picture is of the view in front, the one the focus was in last: the
// spectrum or the spectrogram alone as they show, from any other view the
// figure of signal, spectrum and error curve. Each export that is written
// says so, naming the file.
class Exports : public QObject {
    Q_OBJECT

public:
    enum class Front { Figure, Spectrum, Spectrogram };

    static constexpr double SoundSeconds = audio::DefaultLoopSeconds;  // as harmonics-cli sound

    Exports(const SessionController* session, RecentFiles* recent, QWidget* window);

    // True when written; failed() says why one is not.
    bool Picture(const QString& path);
    bool Table(const QString& path);
    bool Sound(const QString& path);
    // The 640 samples themselves, once, mono 16-bit at the rate in use: opened
    // again as a file, its first stretch gives them back.
    bool Signal(const QString& path);

    // The focus anywhere in area puts front in front (Figure for the other views).
    void AddFront(QWidget* area, Front front);
    void SetViews(const SpectrumView* spectrum, const SpectrogramView* spectrogram);
    // The picture Picture() makes now: the view in front while it can be seen and shows something.
    Front PictureFront() const;

    // Ask where first; the folder chosen is where the next dialog starts.
    void PictureWithDialog();
    void TableWithDialog();
    void SoundWithDialog();
    void SignalWithDialog();

signals:
    void failed(const QString& text, const QString& detail);
    // One line for the status bar, naming the file written.
    void saved(const QString& message);

private:
    QString SaveFileName(const QString& title, const QString& suffix, const QString& filter);
    QString SelectionText() const;
    QString SourceTitle() const;
    void FollowFocus(QWidget* now);
    bool FigurePicture(const QString& path, QString* error) const;
    bool SpectrumPicture(const QString& path, QString* error) const;
    bool SpectrogramPicture(const QString& path, QString* error) const;

    struct FrontArea {
        QPointer<QWidget> area;
        Front front;
    };

    const SessionController* session_;
    RecentFiles* recent_;
    QWidget* window_;
    QList<FrontArea> fronts_;
    QPointer<QWidget> frontArea_;  // where the focus was last among fronts_
    Front front_ = Front::Figure;
    QPointer<const SpectrumView> spectrum_;
    QPointer<const SpectrogramView> spectrogram_;
};

}  // namespace lab
