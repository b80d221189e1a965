#pragma once

#include <QObject>
#include <QString>

#include "audio/sound_file.h"

class QWidget;

namespace lab {

class RecentFiles;
class SessionController;

// Exports of what is shown: the picture (PNG, SVG, PDF), the coefficient
// table as CSV and the rebuild looped as a sound, each made from one snapshot
// of the session taken when asked, so that nothing changes under it.
class Exports : public QObject {
    Q_OBJECT

public:
    static constexpr double SoundSeconds = audio::DefaultLoopSeconds;  // as harmonics-cli sound

    Exports(const SessionController* session, RecentFiles* recent, QWidget* window);

    // True when written; failed() says why one is not.
    bool Picture(const QString& path);
    bool Table(const QString& path);
    bool Sound(const QString& path);
    // The 640 samples themselves, once, mono 16-bit at the rate in use: opened
    // again as a file, its first stretch gives them back.
    bool Signal(const QString& path);

    // Ask where first; the folder chosen is where the next dialog starts.
    void PictureWithDialog();
    void TableWithDialog();
    void SoundWithDialog();
    void SignalWithDialog();

signals:
    void failed(const QString& text, const QString& detail);

private:
    QString SaveFileName(const QString& title, const QString& suffix, const QString& filter);
    QString SelectionText() const;

    const SessionController* session_;
    RecentFiles* recent_;
    QWidget* window_;
};

}  // namespace lab
