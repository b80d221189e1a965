"""End to end, the pitch: in the real harmonics-lab, the Square preset, a
harmonic added five times (N = 1, 3, 5, 7, 9, 11), harmonic 3 muted by key,
and the rebuild played at the wave's default pitch until three seconds
of it has reached the sink; then Stop and quit.

    e2e_lab_pitch.py HARMONICS_LAB

Run by Debian's /usr/bin/python3 (pyatspi) as pitch_check.py's command, under
with_pulse.sh, with_display.sh and dbus-run-session (see CMakeLists.txt):
pitch_check measures the fundamental of what was heard and which harmonics of
it are there. Every wait polls a condition with a deadline.
"""

import os
import subprocess
import sys
import tempfile

import pyatspi

from e2e_lab_play import Lab
from sink_recording import enabled, recorded_lab, stop_until_silent, wait_for, write_mono_wav

RATE = 44100
HEARD_SECONDS = 3.0  # long enough that a half multiple of the pitch is measured clear of the harmonics
STEPS = [3, 5, 7, 9, 11]


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True, capture_output=True)


def main():
    executable = sys.argv[1]
    with tempfile.TemporaryDirectory() as work:
        # A file at the rate the recorder listens at: a wave takes the rate in use.
        wav = os.path.join(work, "quiet.wav")
        write_mono_wav(wav, [((i % 64) - 32) * 100 for i in range(RATE // 2)], RATE)
        with recorded_lab(lambda: Lab(executable, wav, os.path.join(work, "config")), RATE) as (lab, recorder):
            def summary():
                label = lab.find(lambda o: o.getRole() == pyatspi.ROLE_LABEL and o.name.startswith("N = "))
                return label.name if label else ""

            lab.named(pyatspi.ROLE_PUSH_BUTTON, "Square").queryAction().doAction(0)
            wait_for("N = 1", lambda: summary().startswith("N = 1 of 320"))
            add = lab.named(pyatspi.ROLE_PUSH_BUTTON, "Add a Harmonic")
            for n in STEPS:
                add.queryAction().doAction(0)
                wait_for(f"N = {n}", lambda n=n: summary().startswith(f"N = {n} of 320"))
            # The harmonic keys belong to the views: the focus goes to the signal first.
            signal = wait_for("the signal view", lambda: lab.find(
                lambda o: o.name == "Signal" and o.getRole() in (pyatspi.ROLE_FILLER, pyatspi.ROLE_CHART)))
            signal.queryComponent().grabFocus()
            wait_for("the signal focused", lambda: signal.getState().contains(pyatspi.STATE_FOCUSED))
            xdotool("search", "--sync", "--onlyvisible", "--name", "harmonics-lab$", "windowactivate", "--sync",
                    "key", "--clearmodifiers", "3")
            wait_for("harmonic 3 muted", lambda: ", 1 muted:" in summary())

            play = lab.named(pyatspi.ROLE_PUSH_BUTTON, "Play rebuild")
            stop = lab.named(pyatspi.ROLE_PUSH_BUTTON, "Stop")
            play.queryAction().doAction(0)
            lab.named(pyatspi.ROLE_LABEL, "Playing the rebuild from N = 11 at 220 Hz (Space: the source)")
            wait_for(f"{HEARD_SECONDS} s of sound at the sink",
                     lambda: sum(1 for x in recorder.samples() if x) >= HEARD_SECONDS * RATE,
                     timeout=30.0)
            stop_until_silent(play, stop, recorder, RATE)
            wait_for("Stop to be disabled", lambda: not enabled(stop))
    return 0


if __name__ == "__main__":
    sys.exit(main())
