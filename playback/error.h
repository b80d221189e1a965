#pragma once

#include <QMetaType>
#include <QString>

namespace playback {

// Why nothing plays. Each has one sentence, ErrorText().
enum class Error {
    NoDevice,            // the sound server runs but offers no output
    ServerNotRunning,    // nothing answers at the sound server's address
    ServerNotAnswering,  // the server holds its address but answers nothing in time
    ServerRestarted,     // it runs again, but Qt's backend keeps the connection it lost
    UnsupportedRate,     // the output takes no such rate
    OpenFailed,          // the output refused to open
    OutputFailed,        // it stopped working while playing
};

// One clear sentence in English, lower case, no full stop (programs frame it).
QString ErrorText(Error error);

// Whether a PulseAudio server (or one speaking its protocol) listens at the
// address clients would use: PULSE_SERVER's first Unix socket, else
// $PULSE_RUNTIME_PATH/native or $XDG_RUNTIME_DIR/pulse/native. True where the
// address is not a local socket (it cannot be checked without talking to it).
// A frozen server still counts as running: the kernel accepts for it.
bool SoundServerRunning();

}  // namespace playback

Q_DECLARE_METATYPE(playback::Error)
