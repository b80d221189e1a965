#pragma once

#include <QObject>
#include <QString>

class QDragEnterEvent;
class QDropEvent;
class QMimeData;
class QWidget;

namespace lab {

class RecentFiles;
class SessionController;

// Opening sound files: by path, from the Open dialog (which starts in the
// folder used last), from the recent list or dropped on the window. The
// document reads them in the background; a file it shows joins the recent
// list, one it cannot use comes out as failed(), naming it.
class FileOpener : public QObject {
    Q_OBJECT

public:
    // All three outlive the opener; window is the dialog's parent.
    FileOpener(SessionController* session, RecentFiles* recent, QWidget* window);

    void Open(const QString& path);
    void OpenWithDialog();
    // A drag over the window is accepted when it carries a file this can open; a drop opens it.
    void AcceptDrag(QDragEnterEvent* event) const;
    void Drop(QDropEvent* event);

    // The local file data carries first, or nothing.
    static QString DroppedFile(const QMimeData& data);

signals:
    void failed(const QString& text, const QString& detail);

private:
    SessionController* session_;
    RecentFiles* recent_;
    QWidget* window_;
};

}  // namespace lab
