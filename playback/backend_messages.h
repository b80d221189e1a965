#pragma once

#include <QString>

namespace playback {

// Whether message is one of the lines Qt 6.4's PulseAudio backend prints on
// its own ("PulseAudioService: pa_context_connect() failed", "Stream error:
// Connection terminated", ...). The player reports the cause itself, once, as
// an Error; these would only add lines to it.
bool IsBackendMessage(const QString& message);

// Installs a message handler that drops those lines, and switches off Qt
// Multimedia's logging categories, handing everything else to the handler
// that was installed before.
void QuietBackendMessages();

}  // namespace playback
