#include "cli/offscreen_gui.h"

#include <cstdio>

#include <QLocale>
#include <QString>

namespace cli {

namespace {

void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtDebugMsg || type == QtInfoMsg || message.startsWith(QLatin1String("QStandardPaths:")))
        return;
    std::fprintf(stderr, "harmonics-cli: %s\n", qPrintable(message));
}

}  // namespace

OffscreenGui::OffscreenGui()
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietMessages);
    // Pictures come out the same whatever the user's locale, like the text.
    QLocale::setDefault(QLocale::c());
    app_ = std::make_unique<QGuiApplication>(argc_, argv_);
}

}  // namespace cli
