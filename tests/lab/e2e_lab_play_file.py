"""End to end: the real harmonics-lab plays a file itself from the stretch on
("Play file"), the start frame read over AT-SPI follows the sound, and "Stop"
leaves it where the sound was.

    e2e_lab_play_file.py HARMONICS_LAB

Run by Debian's /usr/bin/python3 (pyatspi) under with_pulse.sh, with_display.sh
and dbus-run-session (see CMakeLists.txt). What the private null sink plays is
recorded from its monitor and must be the file's own samples from the start
frame on. Every wait polls a condition with a deadline; nothing sleeps a fixed time.
"""

import os
import random
import sys
import tempfile

import pyatspi

from e2e_lab_play import Lab
from sink_recording import enabled, recorded_lab, stop_until_silent, wait_for, write_mono_wav

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "playback"))
import loop_check  # noqa: E402  the recorder

RATE = 44100
SECONDS = 6
START = 30000  # the stretch the sound starts from
COMPARED = 4000  # recorded samples compared with the file's
# The output is 16-bit at the file's rate and full volume, so the sink passes
# the samples through; a step of rounding is allowed where the server mixes.
SAMPLE_TOLERANCE = 2
ADVANCE = RATE // 2  # how far on the start frame must get while it plays
FOLLOWED_VALUES = 5  # distinct start frames seen on the way
# Between the frame heard and the frame shown at the stop: the output's buffer
# (about 0.2 s) and the monitor's own latency.
STOP_TOLERANCE = RATE * 4 // 10


def make_samples():
    """Noise with a slow swell: no stretch of it looks like another."""
    rng = random.Random(16)
    frames = SECONDS * RATE
    return [round(rng.uniform(-1.0, 1.0) * (4000 + 3000 * (i % RATE) / RATE)) for i in range(frames)]


def first_audible(samples):
    return next((i for i, value in enumerate(samples) if value), None)


def heard_from(recorded, samples, fade):
    """The frame of the file the recording's window after the fade-in matches, or a reason."""
    i0 = first_audible(recorded)
    if i0 is None or len(recorded) < i0 + 2 * fade + COMPARED:
        return None
    window = recorded[i0 + 2 * fade:i0 + 2 * fade + COMPARED]
    # The fade-in's first samples may round to silence: the match lies up to a fade later.
    for frame in range(START + 2 * fade, START + 3 * fade + 1):
        if all(abs(a - b) <= SAMPLE_TOLERANCE for a, b in zip(window, samples[frame:frame + COMPARED])):
            return frame - 2 * fade
    raise AssertionError(f"the {COMPARED} samples recorded after the fade-in are not the file's from frame {START} on")


def main():
    executable = sys.argv[1]
    with tempfile.TemporaryDirectory() as work:
        path = os.path.join(work, "swell.wav")
        samples = make_samples()
        write_mono_wav(path, samples, RATE)

        with recorded_lab(lambda: Lab(executable, path, os.path.join(work, "config")), RATE) as (lab, recorder):
            play = lab.named(pyatspi.ROLE_PUSH_BUTTON, "Play file")
            stop = lab.named(pyatspi.ROLE_PUSH_BUTTON, "Stop")
            start_box = lab.named(pyatspi.ROLE_SPIN_BUTTON, "Start frame")

            def start_frame():
                return int(start_box.queryValue().currentValue)

            start_box.queryValue().currentValue = START
            wait_for(f"the stretch at frame {START}", lambda: start_frame() == START)
            wait_for("Play file to be enabled", lambda: enabled(play) and not enabled(stop))
            play.queryAction().doAction(0)
            lab.named(pyatspi.ROLE_LABEL, "Playing the file (Esc: stop)")

            # The start frame follows the sound, step after step.
            seen = set()

            def advanced():
                seen.add(start_frame())
                return max(seen) >= START + ADVANCE and len(seen) >= FOLLOWED_VALUES

            wait_for(f"the start frame to follow the sound past {START + ADVANCE}", advanced)
            fade = loop_check.fade_length(RATE)
            first = wait_for("the file's own samples at the sink", lambda: heard_from(recorder.samples(), samples, fade))
            assert first == START or 0 < first - START <= fade, f"the sound began at frame {first}, not {START}"

            stop_until_silent(play, stop, recorder, RATE)
            # Where the sound was: as many frames on as were heard.
            recorded = recorder.samples()
            i0 = first_audible(recorded)
            last = len(recorded) - loop_check.trailing_silence(recorded)
            heard_until = START + (last - i0)
            shown = wait_for("the stretch to settle", lambda: (lambda a, b: a if a == b else None)(
                start_frame(), start_frame()))
            assert abs(shown - heard_until) <= STOP_TOLERANCE, \
                f"stopped with the stretch at frame {shown}, the sound at {heard_until}"
            print(f"sound from frame {first}; stopped at frame {shown}, heard until {heard_until}; "
                  f"{len(seen)} start frames seen while playing")
    return 0


if __name__ == "__main__":
    sys.exit(main())
