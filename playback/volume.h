#pragma once

namespace playback {

// The linear gain for a volume slider's position 0..1, on the scale where
// equal steps sound equally loud: Qt's own logarithmic-to-linear conversion,
// -ln(1 - v) / ln(100) (0.9 gives 0.5), 1 from 0.99 on.
double GainForLoudness(double loudness);

}  // namespace playback
