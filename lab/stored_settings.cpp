/*
 * Copies the window's settings between a plain struct and QSettings, all in one go each way. Read
 * and Write open the same store and must use the same key for each field, or a value is saved but
 * never found again.
 */
#include "lab/stored_settings.h"

#include <QSettings>

#include "lab/playback_controller.h"
#include "lab/settings.h"
#include "lab/text_zoom.h"

namespace lab {

StoredSettings StoredSettings::Read()
{
    const QSettings stored(settings::Organization, settings::Application);
    StoredSettings read;
    read.geometry = stored.value(settings::Geometry).toByteArray();
    read.windowState = stored.value(settings::WindowState).toByteArray();
    read.showResidual = stored.value(settings::ShowResidual, false).toBool();
    read.fullRange = stored.value(settings::FullRange, false).toBool();
    read.decibel = stored.value(settings::Decibel, false).toBool();
    // Without a stored value, volume and zoom fall back to VolumeSteps and ActualSize, not to the
    // zeros the struct starts with.
    read.volume = stored.value(settings::Volume, PlaybackController::VolumeSteps).toInt();
    read.textZoom = stored.value(settings::TextZoom, TextZoom::ActualSize).toInt();
    return read;
}

void StoredSettings::Write() const
{
    // QSettings writes pending changes out at the latest when this local is destroyed.
    QSettings stored(settings::Organization, settings::Application);
    stored.setValue(settings::Geometry, geometry);
    stored.setValue(settings::WindowState, windowState);
    stored.setValue(settings::ShowResidual, showResidual);
    stored.setValue(settings::FullRange, fullRange);
    stored.setValue(settings::Decibel, decibel);
    stored.setValue(settings::Volume, volume);
    stored.setValue(settings::TextZoom, textZoom);
}

}  // namespace lab
