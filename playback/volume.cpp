/*
 * Clamps the slider's position to 0..1 and leaves the curve itself to QAudio's conversion between
 * volume scales.
 */
#include "playback/volume.h"

#include <QAudio>

#include <algorithm>

namespace playback {

double GainForLoudness(double loudness)
{
    const float position = static_cast<float>(std::clamp(loudness, 0.0, 1.0));
    return QAudio::convertVolume(position, QAudio::LogarithmicVolumeScale, QAudio::LinearVolumeScale);
}

}  // namespace playback
