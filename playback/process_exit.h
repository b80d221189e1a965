#pragma once

namespace playback {

// Ends a program that has used the player: flushes the standard streams and
// leaves without running static destructors.
//
// Qt 6.4 disconnects its PulseAudio context from a static destructor without
// holding the context's main-loop lock, while libpulse's thread may still be
// handling the server's last messages; libpulse then aborts now and then
// ("Assertion '!e->dead' failed", about one exit in fifteen here). Nothing of
// ours needs those destructors. Under AddressSanitizer the leak check still runs.
[[noreturn]] void ExitProcess(int status);

}  // namespace playback
