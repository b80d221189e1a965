"""End to end: the real harmonics-lab quits cleanly while a sound plays, many
times in a row, by Ctrl+Q and by the window manager's close, whatever plays.

    e2e_lab_quit_playing.py HARMONICS_LAB [ROUNDS]

Run by Debian's /usr/bin/python3 under with_display.sh and with_pulse.sh (see
CMakeLists.txt); driven with xdotool, the sound heard by a recorder of the
private null sink's monitor. Each round starts the lab, plays, waits until
the sink has played a while of it, quits, and must see status 0. Every wait
polls a condition with a deadline; nothing sleeps a fixed time.
"""

import os
import struct
import subprocess
import sys
import tempfile
import time
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "playback"))
import cli_play_fixture  # noqa: E402  the voice-like sound and its rate
import loop_check  # noqa: E402  the recorder

TIMEOUT = 30.0
POLL = 0.05
ROUNDS = 20
# How much must have been heard before the quit: the output's buffer full and
# the server pulling from it (the fault showed after a second or more).
HEARD_SECONDS = 1.5
# Whatever plays, and how the window is closed, in turn.
PLAYS = [(["ctrl+p"], "the rebuild"), (["ctrl+shift+p"], "the source"), (["alt+o", "f"], "the file")]
QUITS = [(["ctrl+q"], "Ctrl+Q"), (["alt+F4"], "the window manager's close")]
FILE_SECONDS = 5
# Pressed again if nothing was heard this long after a press.
REPRESS_SECONDS = 5.0


def wait_for(what, condition, process):
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        if process.poll() is not None:
            raise AssertionError(f"harmonics-lab exited with {process.returncode} while waiting for {what}")
        value = condition()
        if value:
            return value
        time.sleep(POLL)
    raise AssertionError(f"timed out waiting for {what}")


def window_id(title):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title],
                           capture_output=True, text=True, check=False)
    ids = found.stdout.split()
    return ids[0] if ids else None


def keys(window, combinations):
    subprocess.run(["xdotool", "windowactivate", "--sync", window, "key", "--clearmodifiers", *combinations],
                   capture_output=True, check=False)


def write_mono_wav(path, samples, rate):
    with wave.open(path, "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(rate)
        f.writeframes(struct.pack(f"<{len(samples)}h", *samples))


def heard_since(recorder, first):
    """Audible samples recorded from sample first on."""
    return sum(1 for value in recorder.samples()[first:] if value)


def one_round(executable, wav, config, recorder, play, quit):
    env = dict(os.environ)
    env.update({"QT_QPA_PLATFORM": "xcb", "XDG_CONFIG_HOME": config, "LC_ALL": "C.UTF-8", "LANGUAGE": ""})
    process = subprocess.Popen([executable, wav], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                               text=True)
    try:
        # Titled by the file once its first stretch is shown: every play action is enabled then.
        title = f"^{os.path.basename(wav)} — harmonics-lab$"
        window = wait_for("the window showing the file", lambda: window_id(title), process)
        first = len(recorder.samples())
        pressed = None

        def heard_enough():
            nonlocal pressed
            heard = heard_since(recorder, first)
            if heard == 0 and (pressed is None or time.monotonic() - pressed > REPRESS_SECONDS):
                if pressed is not None:
                    keys(window, ["Escape"])  # a menu the last press may have left open
                keys(window, play[0])
                pressed = time.monotonic()
            return heard > HEARD_SECONDS * cli_play_fixture.RATE

        wait_for(f"{play[1]} at the sink", heard_enough, process)
        keys(window, quit[0])
        status = process.wait(timeout=TIMEOUT)
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
    errors = process.stderr.read()
    process.stderr.close()
    return status, errors


def main():
    executable = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else ROUNDS
    failures = []
    recorder = loop_check.Recorder("null.monitor", cli_play_fixture.RATE)
    with tempfile.TemporaryDirectory() as work:
        wav = os.path.join(work, "voice.wav")
        # Long enough that the file still plays when the quit comes.
        voice = cli_play_fixture.make_samples()
        frames = FILE_SECONDS * cli_play_fixture.RATE
        write_mono_wav(wav, (voice * (frames // len(voice) + 1))[:frames], cli_play_fixture.RATE)
        try:
            deadline = time.monotonic() + TIMEOUT
            while not recorder.has_data():
                if time.monotonic() > deadline or not recorder.running():
                    raise SystemExit("the recorder of null.monitor delivered nothing")
                time.sleep(POLL)
            for i in range(rounds):
                play, quit = PLAYS[i % len(PLAYS)], QUITS[(i // len(PLAYS)) % len(QUITS)]
                status, errors = one_round(executable, wav, os.path.join(work, "config"), recorder, play, quit)
                print(f"round {i + 1}: {play[1]}, quit by {quit[1]}: status {status}", flush=True)
                if status != 0:
                    failures.append(f"round {i + 1} ({play[1]}, {quit[1]}): status {status}\n{errors}")
        finally:
            recorder.stop()
    if failures:
        raise SystemExit("harmonics-lab did not quit cleanly while playing:\n" + "\n".join(failures))
    print(f"all {rounds} rounds quit with status 0")


if __name__ == "__main__":
    main()
