/*
 * Tries the installed demo sound, then the source tree's, and returns the first that is a file.
 */
#include "lab/demo_sound.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace lab {

QString DemoSoundPath()
{
    const QString demo = QStringLiteral("1.wav");
    // Built from the executable's directory, so the working directory does not matter.
    const QString installed =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(HARMONICS_LAB_DATA_FROM_BIN "/") + demo);
    for (const QString& candidate : {installed, QStringLiteral(HARMONICS_LAB_SOURCE_DEMO_SOUND)})
        if (QFileInfo(candidate).isFile())
            return QDir::cleanPath(candidate);
    return {};
}

}  // namespace lab
