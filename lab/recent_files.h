#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QMenu;

namespace lab {

// The files opened last, newest first, and the folder dialogs start in; kept
// in the settings at every change, so that a crash or a second window loses nothing.
class RecentFiles : public QObject {
    Q_OBJECT

public:
    static constexpr int MaxFiles = 8;

    // Reads the list from the settings; menu lists it from now on.
    RecentFiles(QMenu* menu, QObject* parent = nullptr);

    QStringList Files() const { return files_; }
    QString LastFolder() const { return lastFolder_; }
    void SetLastFolder(const QString& folder);
    void Remember(const QString& path);
    void Clear();

signals:
    void openRequested(const QString& path);

private:
    void Write() const;
    void UpdateMenu();

    QMenu* menu_;
    QStringList files_;
    QString lastFolder_;
};

}  // namespace lab
