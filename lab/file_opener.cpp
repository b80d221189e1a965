/*
 * Takes sound files from the dialog, a drop or the recent list and hands each path to the session.
 * Open returns nothing; the outcome arrives as a signal: a File change puts the path among the
 * recent files, and openFailed is passed on as failed with the file's name.
 */
#include "lab/file_opener.h"

#include <filesystem>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include "lab/recent_files.h"
#include "lab/session_controller.h"

namespace lab {

namespace {

std::filesystem::path NativePath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

}  // namespace

FileOpener::FileOpener(SessionController* session, RecentFiles* recent, QWidget* window)
    : QObject(window), session_(session), recent_(recent), window_(window)
{
    connect(recent_, &RecentFiles::openRequested, this, &FileOpener::Open);
    // The path comes from the session's state, not from the request, so asking for a file does not
    // by itself add it to the list.
    connect(session_, &SessionController::changed, this, [this](document::Changes changes) {
        if (changes.Has(document::Change::File))
            recent_->Remember(QFile::decodeName(session_->State().Path().c_str()));
    });
    connect(session_, &SessionController::openFailed, this, [this](const QString& path, const QString& message) {
        emit failed(tr("%1 cannot be opened.").arg(QFileInfo(path).fileName()), message);
    });
}

void FileOpener::Open(const QString& path)
{
    session_->Open(NativePath(path));
}

void FileOpener::OpenWithDialog()
{
    const QString path = QFileDialog::getOpenFileName(window_, tr("Open Sound"), recent_->LastFolder(),
                                                      tr("Sound files (*.wav *.flac *.ogg *.oga *.opus *.aif *.aiff "
                                                         "*.aifc *.au *.snd *.caf *.w64 *.rf64);;All files (*)"));
    // The path is empty when the dialog was cancelled.
    if (!path.isEmpty())
        Open(path);
}

// Only the first URL counts: of two files dropped together the second is ignored, and a web
// address in first place gives an empty string, meaning nothing to open.
QString FileOpener::DroppedFile(const QMimeData& data)
{
    const QList<QUrl> urls = data.urls();
    return !urls.isEmpty() && urls.first().isLocalFile() ? urls.first().toLocalFile() : QString();
}

void FileOpener::AcceptDrag(QDragEnterEvent* event) const
{
    // Uses the same test as Drop, so a drag with no local file first is not accepted here.
    if (!DroppedFile(*event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void FileOpener::Drop(QDropEvent* event)
{
    const QString path = DroppedFile(*event->mimeData());
    if (path.isEmpty())
        return;
    // Accepted before opening, so the drop counts as taken even if the file then fails to open.
    event->acceptProposedAction();
    Open(path);
}

}  // namespace lab
