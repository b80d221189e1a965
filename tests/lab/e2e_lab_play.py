"""End to end: the real harmonics-lab plays the rebuild from its "Play rebuild"
action, follows a change of N while it plays, and stops from "Stop".

    e2e_lab_play.py HARMONICS_LAB HARMONICS_CLI BLOCKS_OUT

Run by Debian's /usr/bin/python3 (pyatspi) as loop_check.py's command, under
with_pulse.sh, with_display.sh and dbus-run-session (see CMakeLists.txt).
Writes into BLOCKS_OUT the two loops that must be heard, in order: the rebuild
from the lab's first N and the one from the N set while it plays, both as
`harmonics-cli rebuild` prints them; loop_check.py then checks the recording
against them. Prints "started NS" just before the action is triggered, and
"handed-over NS" just before N is set, for loop_check's latency lines.

Every wait polls a condition with a deadline: the lab's state over AT-SPI, or
what a recorder of the null sink's monitor has heard. Nothing sleeps a fixed time.
"""

import os
import struct
import subprocess
import sys
import tempfile
import time

import pyatspi

from atspi_support import walk
from sink_recording import enabled, recorded_lab, stop_until_silent, wait_for, write_mono_wav

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "playback"))
import cli_play_fixture  # noqa: E402  the voice-like sound and its rate
import loop_check  # noqa: E402  the recorder

TIMEOUT = 30.0
LOOP = 640
FIRST_N = 12  # the lab's N on a first run (no settings)
SECOND_N = 40
MIN_CORRELATION = 0.99
SAMPLE_TOLERANCE = 2  # how far a recorded sample may lie from the block's when lining them up


def rebuild(cli, wav, n):
    out = subprocess.run([cli, "rebuild", wav, "--start", "0", "-n", str(n)],
                         check=True, capture_output=True, text=True).stdout
    return [int(line.split(",")[2]) for line in out.splitlines()[1:]]


def playing_now(recorder, block):
    """Whether the last turn recorded is block, at any turn of the loop."""
    samples = recorder.samples()
    if len(samples) < LOOP:
        return False
    heard = samples[-LOOP:]
    if not any(heard):
        return False
    for shift in range(LOOP):
        if abs(block[shift] - heard[0]) <= SAMPLE_TOLERANCE:
            turned = block[shift:] + block[:shift]
            if loop_check.correlation(heard, turned) > MIN_CORRELATION:
                return True
    return False


def stamp(word):
    print(f"{word} {time.monotonic_ns()}", flush=True)


class Lab:
    def __init__(self, executable, wav, config):
        env = dict(os.environ)
        env.update({
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_QPA_PLATFORM": "xcb",
            "XDG_CONFIG_HOME": config,
            "LC_ALL": "C.UTF-8",
            "LANGUAGE": "",
        })
        name = os.path.basename(wav)
        self.process = subprocess.Popen([executable, wav], env=env, stdout=subprocess.DEVNULL)
        self.app = wait_for("harmonics-lab on the accessibility bus", self.find_app)
        wait_for("the window in the tree", lambda: self.find(
            lambda o: o.getRole() == pyatspi.ROLE_FRAME and o.name.startswith(name)))

    def find_app(self):
        if self.process.poll() is not None:
            raise SystemExit(f"harmonics-lab exited early with {self.process.returncode}")
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "harmonics-lab":
                return app
        return None

    def find(self, predicate):
        return next((o for o in walk(self.app) if predicate(o)), None)

    def named(self, role, name):
        return wait_for(f"{name!r}", lambda: self.find(lambda o: o.getRole() == role and o.name == name))

    def quit(self):
        """Through the window's own shortcut; the exit status, or None if it had to be killed."""
        if self.process.poll() is None:
            subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "harmonics-lab$",
                            "windowactivate", "--sync", "key", "--clearmodifiers", "ctrl+q"],
                           check=False, capture_output=True)
            try:
                return self.process.wait(timeout=TIMEOUT)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
                return None
        return self.process.returncode


def main():
    executable, cli, blocks_out = sys.argv[1:4]
    with tempfile.TemporaryDirectory() as work:
        wav = os.path.join(work, "voice.wav")
        write_mono_wav(wav, cli_play_fixture.make_samples(), cli_play_fixture.RATE)
        first, second = rebuild(cli, wav, FIRST_N), rebuild(cli, wav, SECOND_N)
        with open(blocks_out, "wb") as f:
            f.write(struct.pack(f"<{2 * LOOP}h", *first, *second))

        with recorded_lab(lambda: Lab(executable, wav, os.path.join(work, "config")),
                          cli_play_fixture.RATE) as (lab, recorder):
            play = lab.named(pyatspi.ROLE_PUSH_BUTTON, "Play rebuild")
            stop = lab.named(pyatspi.ROLE_PUSH_BUTTON, "Stop")
            n_box = lab.named(pyatspi.ROLE_SPIN_BUTTON, "N")
            wait_for("Play rebuild to be enabled", lambda: enabled(play) and not enabled(stop))

            stamp("started")
            play.queryAction().doAction(0)
            lab.named(pyatspi.ROLE_LABEL, f"Playing the rebuild from N = {FIRST_N} (Space: the source)")
            wait_for(f"the rebuild from N = {FIRST_N} at the sink", lambda: playing_now(recorder, first))

            stamp("handed-over")
            n_box.queryValue().currentValue = SECOND_N
            lab.named(pyatspi.ROLE_LABEL, f"Playing the rebuild from N = {SECOND_N} (Space: the source)")
            wait_for(f"the rebuild from N = {SECOND_N} at the sink", lambda: playing_now(recorder, second))

            stop_until_silent(play, stop, recorder, cli_play_fixture.RATE)
    return 0


if __name__ == "__main__":
    sys.exit(main())
