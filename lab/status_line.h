#pragma once

#include <QObject>
#include <QString>

#include "audio/sound_file.h"

class QLabel;
class QProgressBar;
class QStatusBar;

namespace lab {

// The window's status bar: the summary of the rebuild, the word that Draw is
// on, what plays, the open file's facts and the progress of a scan, and the
// passing words over them. The summary's and the playback's texts are their
// accessible names, so a screen reader reads the line as it stands.
class StatusLine : public QObject {
    Q_OBJECT

public:
    // How long a passing word stays over the status line.
    static constexpr int PassingMilliseconds = 5000;

    explicit StatusLine(QStatusBar* bar);

    void ShowSummary(const QString& text);
    // Rate, channels and length; the format as its tip.
    void ShowFile(const audio::SoundInfo& info);
    // Empty hides the playback's label.
    void ShowPlayback(const QString& text);
    void ShowDrawing(bool drawing);
    void ShowBusy(bool busy);
    void ShowProgress(int value);
    // A word over the summary for a while (PassingMilliseconds).
    void Say(const QString& text);
    // A word over the summary until the next one or Clear().
    void Keep(const QString& text);
    void Clear();

private:
    QStatusBar* bar_ = nullptr;
    QLabel* summary_ = nullptr;
    QLabel* drawing_ = nullptr;
    QLabel* playback_ = nullptr;
    QLabel* fileFacts_ = nullptr;
    QProgressBar* progress_ = nullptr;
};

}  // namespace lab
