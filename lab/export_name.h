#pragma once

#include <cstdint>

#include <QString>

#include "analysis/sweep.h"

namespace lab {

// The file name an export suggests, from what it shows: the sound's base name,
// the stretch (its start frame, and the channel unless it is the first), N and
// the order, e.g. "song-700-n25-amplitude.png" or "song-700-mix-n25-harmonic.csv".
// Plain ASCII words whatever the language, so that names sort and type alike.
QString SuggestedExportName(const QString& soundPath, std::int64_t start, int channel, int n, analysis::Order order,
                            const QString& suffix);

}  // namespace lab
