#pragma once

#include <QString>

namespace lab {

// The bundled demo sound: <prefix>/share/harmonics/1.wav for an installed
// executable, else the source tree's assets/1.wav; empty when neither exists.
QString DemoSoundPath();

}  // namespace lab
