/*
 * Joins the sound's base name, start, channel, N and order into one file name, from fixed words
 * that are not translated.
 */
#include "lab/export_name.h"

#include <QFileInfo>

#include "audio/sound_file.h"

namespace lab {

QString SuggestedExportName(const QString& soundPath, std::int64_t start, int channel, int n, analysis::Order order,
                            const QString& suffix)
{
    // Stays empty for channel 1, so the start is followed directly by N; channel 2 gives "-ch2".
    QString channelPart;
    if (channel == audio::MixChannel)
        channelPart = QStringLiteral("-mix");
    else if (channel != 1)
        channelPart = QStringLiteral("-ch%1").arg(channel);
    const QString orderPart =
        order == analysis::Order::ByAmplitude ? QStringLiteral("amplitude") : QStringLiteral("harmonic");
    return QStringLiteral("%1-%2%3-n%4-%5.%6")
        .arg(QFileInfo(soundPath).completeBaseName())
        .arg(start)
        .arg(channelPart)
        .arg(n)
        .arg(orderPart, suffix);
}

}  // namespace lab
