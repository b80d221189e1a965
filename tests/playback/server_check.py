#!/usr/bin/python3
"""`harmonics-cli play` at any rate, and against a sound server that is frozen,
killed and started again: never a crash or a hang, every failure one line.

    server_check.py HARMONICS_CLI WITH_PULSE_SH

Run under with_pulse.sh (WITH_PULSE_SH is that script, for its --daemon
actions). Each row plays a sound the script writes, and must end with the
status and the exact stderr lines given; a run that has not ended within
TIMEOUT_SECONDS has hung. The server rows run in order: frozen before the
start, frozen while playing, killed while playing, not running, running again.
"""

import math
import os
import struct
import subprocess
import sys
import tempfile
import time
import wave

TIMEOUT_SECONDS = 30
POLL_SECONDS = 0.02
FRAMES = 1280
NOT_ANSWERING = "harmonics-cli: the sound server does not answer"
NOT_RUNNING = "harmonics-cli: the sound server is not running: nothing can be played"


def write_wav(path, rate):
    with wave.open(path, "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(rate)
        f.writeframes(struct.pack(f"<{FRAMES}h", *[round(8000 * math.sin(0.3 * i)) for i in range(FRAMES)]))


class Run:
    """The command in the background; its output read once it has ended."""

    def __init__(self, argv):
        self.process = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, text=True)
        self.out = ""

    def wait_for_playing(self):
        """Until the announcement is printed; False if the command ended first."""
        line = self.process.stdout.readline()
        self.out += line
        return line.startswith("Playing")

    def finish(self):
        try:
            out, err = self.process.communicate(timeout=TIMEOUT_SECONDS)
        except subprocess.TimeoutExpired:
            self.process.kill()
            out, err = self.process.communicate()
            return None, self.out + out, err.splitlines()
        return self.process.returncode, self.out + out, err.splitlines()


def daemon(with_pulse, action):
    subprocess.run([with_pulse, "--daemon", action], check=True, timeout=TIMEOUT_SECONDS)


def judge(name, result, status, errors, failures):
    got_status, out, err = result
    print(f"{name}: status {got_status}, stderr {err}, stdout {out.strip()!r}")
    if got_status is None:
        failures.append(f"{name}: still running after {TIMEOUT_SECONDS} s")
    elif got_status != status:
        failures.append(f"{name}: exit status {got_status}, expected {status}")
    if err != errors:
        failures.append(f"{name}: stderr {err}, expected {errors}")
    if status == 0 and not out.startswith("Playing"):
        failures.append(f"{name}: no announcement on stdout")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    cli, with_pulse = sys.argv[1:]
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        def play(rate, seconds, *extra):
            path = os.path.join(folder, f"{rate}.wav")
            if not os.path.exists(path):
                write_wav(path, rate)
            return [cli, "play", path, "-n", "5", "--seconds", str(seconds), *extra]

        # Rates: under 50 Hz each sample is held, the output's upper limit refuses.
        for rate, status, errors in [
            (1, 0, []),
            (49, 0, []),
            (50, 0, []),
            (600000, 1, ["harmonics-cli: the audio output cannot play at 600000 Hz"]),
            (2**31 - 1, 1, [f"harmonics-cli: the audio output cannot play at {2**31 - 1} Hz"]),
        ]:
            judge(f"{rate} Hz", Run(play(rate, 0.5)).finish(), status, errors, failures)

        # Frozen before the start: the output never opens; the run ends while frozen.
        daemon(with_pulse, "freeze")
        try:
            judge("frozen before the start", Run(play(44100, 1)).finish(), 1, [NOT_ANSWERING], failures)
        finally:
            daemon(with_pulse, "thaw")

        # Frozen while playing: the stop's fade-out is never taken. The null sink
        # asks up to 2 s ahead of what it plays, so the stop comes well after that.
        run = Run(play(44100, 6))
        playing = run.wait_for_playing()
        daemon(with_pulse, "freeze")
        try:
            result = run.finish()
        finally:
            daemon(with_pulse, "thaw")
        if not playing:
            failures.append("frozen while playing: it never played")
        judge("frozen while playing", result, 1, [NOT_ANSWERING], failures)

        # Killed while playing: one line, not Qt's "Stream error" as well.
        run = Run(play(44100, 10))
        playing = run.wait_for_playing()
        daemon(with_pulse, "stop")
        if not playing:
            failures.append("killed while playing: it never played")
        judge("killed while playing", run.finish(), 1, [NOT_RUNNING], failures)
        judge("not running", Run(play(44100, 1)).finish(), 1, [NOT_RUNNING], failures)

        daemon(with_pulse, "start")
        judge("started again", Run(play(44100, 0.5)).finish(), 0, [], failures)

    for failure in failures:
        print("FAIL: " + failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
