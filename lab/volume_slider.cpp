/*
 * Sets up a horizontal volume slider that starts at its loudest step; what moving it does is
 * connected elsewhere.
 */
#include "lab/volume_slider.h"

#include "lab/playback_controller.h"

namespace lab {

namespace {

constexpr int SliderWidth = 120;

}  // namespace

VolumeSlider::VolumeSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent)
{
    setObjectName(QStringLiteral("volume"));
    // The range goes before the value, which would otherwise be cut to the default maximum of 99.
    setRange(0, PlaybackController::VolumeSteps);
    setValue(PlaybackController::VolumeSteps);
    setMaximumWidth(SliderWidth);
    setAccessibleName(tr("Volume"));
    setToolTip(tr("Volume"));
    setWhatsThis(
        tr("<p><b>Volume</b> of what plays, on a scale that sounds even; kept with the "
           "settings.</p>"));
}

}  // namespace lab
