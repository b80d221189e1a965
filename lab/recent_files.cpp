/*
 * Keeps the opened paths and the last folder in step between memory, the settings and a menu. A
 * change edits the members first; Write then stores both values, and UpdateMenu rebuilds the whole
 * menu where the list is affected. Picking an entry opens nothing by itself: it emits
 * openRequested with the path.
 */
#include "lab/recent_files.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>

#include "lab/settings.h"

namespace lab {

RecentFiles::RecentFiles(QMenu* menu, QObject* parent) : QObject(parent), menu_(menu)
{
    const QSettings stored(settings::Organization, settings::Application);
    files_ = stored.value(settings::RecentFiles).toStringList();
    lastFolder_ = stored.value(settings::LastFolder).toString();
    UpdateMenu();
}

void RecentFiles::SetLastFolder(const QString& folder)
{
    lastFolder_ = folder;
    Write();
}

void RecentFiles::Remember(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // Taking the path out first moves a reopened file to the front instead of listing it twice: a,
    // b, c becomes c, a, b after c.
    files_.removeAll(absolute);
    files_.prepend(absolute);
    while (files_.size() > MaxFiles)
        files_.removeLast();
    lastFolder_ = QFileInfo(absolute).absolutePath();
    Write();
    UpdateMenu();
}

void RecentFiles::Clear()
{
    files_.clear();
    Write();
    UpdateMenu();
}

void RecentFiles::Write() const
{
    QSettings stored(settings::Organization, settings::Application);
    stored.setValue(settings::RecentFiles, files_);
    stored.setValue(settings::LastFolder, lastFolder_);
}

void RecentFiles::UpdateMenu()
{
    menu_->clear();
    for (int i = 0; i < files_.size(); ++i) {
        const QString path = files_[i];
        // A '&' of the name is shown as one, not taken for a mnemonic.
        const QString name = QFileInfo(path).fileName().replace(u'&', QStringLiteral("&&"));
        QAction* action = menu_->addAction(QStringLiteral("&%1 %2").arg(QString::number(i + 1), name));
        action->setToolTip(path);
        action->setStatusTip(path);
        // The lambda holds its own copy of path, as it runs long after this pass of the loop.
        connect(action, &QAction::triggered, this, [this, path] { emit openRequested(path); });
    }
    menu_->addSeparator();
    QAction* clear = menu_->addAction(tr("&Clear List"));
    clear->setEnabled(!files_.isEmpty());
    connect(clear, &QAction::triggered, this, &RecentFiles::Clear);
}

}  // namespace lab
