/*
 * Builds a row of labels and a progress bar inside a QStatusBar once, then only changes their text
 * or visibility. The summary and the drawing hint are ordinary widgets on the left; the playback
 * text, the file's facts and the progress are permanent ones on the right. Say and Keep go through
 * the bar's own message, which covers the ordinary widgets until it ends or Clear removes it,
 * while the permanent ones stay in sight.
 */
#include "lab/status_line.h"

#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>

#include "lab/file_scanner.h"
#include "lab/screen_number.h"

namespace lab {

namespace {

constexpr int SecondsDecimals = 3;
constexpr int ProgressBarWidth = 160;

}  // namespace

// The bar is the parent of this object and of each widget made here, so Qt deletes them with it.
StatusLine::StatusLine(QStatusBar* bar) : QObject(bar), bar_(bar)
{
    summary_ = new QLabel(bar);
    summary_->setObjectName(QStringLiteral("summary"));
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    summary_->setToolTip(tr("N in use, the order, and how far the rebuild is from the 640 samples"));
    summary_->setWhatsThis(
        tr("<p>The <b>status line</b>: N of 320 in the order in use, the harmonics muted or soloed, "
           "and the rebuild's RMS error and largest error against the 640 samples, in sample "
           "values.</p>"));
    fileFacts_ = new QLabel(bar);
    fileFacts_->setObjectName(QStringLiteral("fileFacts"));
    progress_ = new QProgressBar(bar);
    progress_->setObjectName(QStringLiteral("scanProgress"));
    progress_->setRange(0, FileScanner::ProgressRange);
    progress_->setMaximumWidth(ProgressBarWidth);
    progress_->setAccessibleName(tr("Reading the file"));
    progress_->hide();
    // The stretch of 1 gives the summary the spare width, so it is the text that grows with the
    // window.
    bar->addWidget(summary_, 1);
    // Beside the summary rather than over it: a passing message would hide the summary.
    drawing_ = new QLabel(tr("Drawing: drag on the signal to set its samples; Esc or Draw leaves"), bar);
    drawing_->setObjectName(QStringLiteral("drawingStatus"));
    drawing_->hide();
    bar->addWidget(drawing_);
    playback_ = new QLabel(bar);
    playback_->setObjectName(QStringLiteral("playbackStatus"));
    bar->addPermanentWidget(playback_);
    bar->addPermanentWidget(fileFacts_);
    bar->addPermanentWidget(progress_);
}

void StatusLine::ShowSummary(const QString& text)
{
    summary_->setText(text);
}

void StatusLine::ShowFile(const audio::SoundInfo& info)
{
    // %n takes the channel count and picks the plural form, leaving %1 and %2 to the arg calls.
    // The cast keeps the fraction of a second: 66150 frames at 44100 Hz give 1.5, not 1.
    fileFacts_->setText(tr("%1 Hz, %n channel(s), %2 s", nullptr, info.channels)
                            .arg(ScreenNumber(static_cast<long long>(info.rate)))
                            .arg(ScreenNumber(static_cast<double>(info.frames) / info.rate, SecondsDecimals)));
    fileFacts_->setToolTip(QString::fromStdString(info.format));
}

void StatusLine::ShowPlayback(const QString& text)
{
    playback_->setText(text);
    playback_->setVisible(!text.isEmpty());
}

void StatusLine::ShowDrawing(bool drawing)
{
    drawing_->setVisible(drawing);
}

void StatusLine::ShowBusy(bool busy)
{
    // Only the visibility changes: the bar reappears with the value last given to ShowProgress.
    progress_->setVisible(busy);
}

void StatusLine::ShowProgress(int value)
{
    // QProgressBar ignores a value outside 0..FileScanner::ProgressRange.
    progress_->setValue(value);
}

void StatusLine::Say(const QString& text)
{
    // This replaces a text set by Keep too, and that text does not come back when the time is up.
    bar_->showMessage(text, PassingMilliseconds);
}

void StatusLine::Keep(const QString& text)
{
    bar_->showMessage(text);
}

void StatusLine::Clear()
{
    bar_->clearMessage();
}

}  // namespace lab
