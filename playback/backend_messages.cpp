/*
 * Filters the process's Qt log output: the installed handler drops lines that IsBackendMessage
 * matches by prefix and passes the rest to the saved earlier handler, or to stderr if there is
 * none.
 */
#include "playback/backend_messages.h"

#include <QLoggingCategory>

#include <cstdio>

namespace playback {

namespace {

QtMessageHandler previousHandler = nullptr;

void WithoutBackendMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (IsBackendMessage(message))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

}  // namespace

bool IsBackendMessage(const QString& message)
{
    // qWarning() << QString quotes the text.
    QStringView text(message);
    if (text.startsWith(QLatin1Char('"')))
        text = text.mid(1);
    return text.startsWith(QLatin1String("PulseAudioService:")) || text.startsWith(QLatin1String("Stream error:")) ||
           text.startsWith(QLatin1String("QtPulseAudio:"));
}

void QuietBackendMessages()
{
    QLoggingCategory::setFilterRules(QStringLiteral("qt.multimedia.*=false"));
    const QtMessageHandler previous = qInstallMessageHandler(WithoutBackendMessages);
    // On a second call the handler replaced is this filter itself; saving it would make
    // WithoutBackendMessages call itself without end.
    if (previous != WithoutBackendMessages)
        previousHandler = previous;
}

}  // namespace playback
