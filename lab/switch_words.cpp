/*
 * Turns mute and solo bits into translated text. The sentence joins a part for each non-empty bit
 * set, so with nothing switched it is empty; the single word tests one harmonic's bits.
 */
#include "lab/switch_words.h"

#include <QCoreApplication>
#include <QStringList>

#include "lab/screen_number.h"

namespace lab {

namespace {

QString Listed(const std::bitset<analysis::HarmonicCount>& switched)
{
    QStringList names;
    // Goes upwards from harmonic 0, so bits 0, 3 and 5 give "the mean term", then 3, then 5.
    for (std::size_t h = 0; h < switched.size(); ++h)
        if (switched[h])
            names << (h == 0 ? QCoreApplication::translate("lab::SwitchWords", "the mean term") :
                               ScreenNumber(static_cast<long long>(h)));
    return names.join(QStringLiteral(", "));
}

}  // namespace

QString SwitchesSentence(const analysis::Switches& switches)
{
    QStringList parts;
    if (switches.muted.any())
        parts << QCoreApplication::translate("lab::SwitchWords", "Muted: %1.").arg(Listed(switches.muted));
    if (switches.soloed.any())
        parts << QCoreApplication::translate("lab::SwitchWords", "Soloed: %1.").arg(Listed(switches.soloed));
    return parts.join(u' ');
}

QString SwitchWord(const analysis::Switches& switches, int harmonic)
{
    // Muted is tested first and wins where both bits are set. The harmonic must be a valid bit
    // index: operator[] checks no bounds.
    if (switches.muted[static_cast<std::size_t>(harmonic)])
        return QCoreApplication::translate("lab::SwitchWords", "muted");
    if (switches.soloed[static_cast<std::size_t>(harmonic)])
        return QCoreApplication::translate("lab::SwitchWords", "soloed");
    return QCoreApplication::translate("lab::SwitchWords", "not switched");
}

}  // namespace lab
