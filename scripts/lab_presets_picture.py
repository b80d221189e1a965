"""Takes the README's picture of the lab's presets, docs/lab-presets.png, from
the real harmonics-lab: the Square preset, Add a Harmonic pressed until N = 11
(harmonics 1, 3, 5, 7, 9, 11), harmonic 3 muted by a click on its bar (hatched
in the spectrum), the Pitch box at the wave's 220 Hz, the spectrum showing
harmonics 1-16.

    scripts/lab_pictures.sh [BUILD_DIR]

runs it as

    WITH_DISPLAY_SCREEN=1920x1080x24 dbus-run-session -- tests/support/with_display.sh \
        /usr/bin/python3 scripts/lab_presets_picture.py build/lab/harmonics-lab docs/lab-presets.png

Everything is done as a user does it, with the pointer and the keys: a click on
the Square button, ] five times, a click on bar 3. The bar's place is worked out
from the view's size and checked by what the view then says is muted (a miss is
clicked again to undo it and the pointer moved by the bars between); then the
focus goes to the signal, so that the bar's readout does not cover the spectrum.
Prints the actions taken. The picture is taken once the screen has stopped changing; it is
the window with its frame."""

import os
import re
import subprocess
import sys
import tempfile

import pyatspi

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "lab"))
from atspi_support import wait_for  # noqa: E402
from e2e_lab import click, extents, keys  # noqa: E402
from lab_pictures import STEADY_LOOKS, find, find_app, screen_digest  # noqa: E402
from lab_shaping_picture import summary  # noqa: E402

STEPS = [3, 5, 7, 9, 11]  # N after each Add a Harmonic on a square wave
MUTED = 3
SPAN = 16  # harmonics 1..16, where a preset leaves the spectrum
PITCH_HZ = 220.0
# A first guess at the spectrum's plot area inside the view: the amplitude axis's labels on the
# left, a margin on the right. A miss is corrected from what the view says was muted.
AREA_LEFT = 75
AREA_RIGHT = 30
CLICK_TRIES = 4


def center(accessible):
    x, y, width, height = extents(accessible)
    return x + width // 2, y + height // 2


def spectrum_view(app):
    return find(app, lambda o: o.getRole() in (pyatspi.ROLE_CHART, pyatspi.ROLE_FILLER)
                and o.name.startswith("Spectrum") and o.getState().contains(pyatspi.STATE_SHOWING))


def muted_in(view):
    """The harmonics the view's description lists as muted ("Muted: 3, 5.")."""
    found = re.search(r"Muted: ([0-9, ]+)\.", view.description or "")
    return [int(h) for h in found.group(1).split(",")] if found else []


def take(app, actions):
    square = wait_for("the Square button", lambda: find(
        app, lambda o: o.getRole() == pyatspi.ROLE_PUSH_BUTTON and o.name == "Square"))
    click(*center(square))
    actions.append("click Square")
    wait_for("N = 1", lambda: summary(app).startswith("N = 1 of 320"))
    for n in STEPS:
        keys("bracketright")
        wait_for(f"N = {n}", lambda n=n: summary(app).startswith(f"N = {n} of 320"))
    actions.append(f"press ] {len(STEPS)} times")

    pitch = find(app, lambda o: o.getRole() == pyatspi.ROLE_SPIN_BUTTON and o.name == "Pitch")
    wait_for(f"the Pitch box at {PITCH_HZ:g} Hz", lambda: abs(pitch.queryValue().currentValue - PITCH_HZ) < 1e-9)
    wait_for("the spectrum at harmonics 1-16", lambda: find(
        app, lambda o: o.getRole() == pyatspi.ROLE_LABEL and o.name == f"Harmonics 1–{SPAN}"
        and o.getState().contains(pyatspi.STATE_SHOWING)))

    view = wait_for("the spectrum", lambda: spectrum_view(app))
    x, y, width, height = extents(view)
    bar = (width - AREA_LEFT - AREA_RIGHT) / SPAN
    at = x + AREA_LEFT + (MUTED - 0.5) * bar
    for _ in range(CLICK_TRIES):
        click(int(at), y + height // 2)
        actions.append("click bar 3")
        hit = wait_for("a harmonic muted", lambda: muted_in(spectrum_view(app)))
        if hit == [MUTED]:
            break
        click(int(at), y + height // 2)  # that bar unmuted again
        wait_for("nothing muted", lambda: not muted_in(spectrum_view(app)))
        at += (MUTED - hit[0]) * bar
    else:
        raise SystemExit(f"no click on the spectrum muted harmonic {MUTED}")
    wait_for("one harmonic muted in the status line", lambda: ", 1 muted" in summary(app))
    # The click leaves the bar marked, with its readout over the plot while the spectrum has the
    # focus; the focus to the signal shows the hatched bar alone.
    signal = find(app, lambda o: o.getRole() in (pyatspi.ROLE_CHART, pyatspi.ROLE_FILLER) and o.name == "Signal")
    signal.queryComponent().grabFocus()
    wait_for("the signal focused", lambda: signal.getState().contains(pyatspi.STATE_FOCUSED))
    # The pointer off the window: no tooltip or hover in the picture.
    subprocess.run(["xdotool", "mousemove", "--sync", "0", "0"], check=True)


def main():
    if len(sys.argv) != 3:
        raise SystemExit("usage: lab_presets_picture.py HARMONICS_LAB OUT.png")
    executable, out = sys.argv[1:]
    with tempfile.TemporaryDirectory() as config:
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
                   XDG_CONFIG_HOME=config, LC_ALL="C.UTF-8", LANGUAGE="")
        process = subprocess.Popen([executable], env=env, stdout=subprocess.DEVNULL)
        try:
            app = wait_for("harmonics-lab on the accessibility bus", lambda: find_app(process))
            wait_for("the rebuild in the status line", lambda: summary(app).startswith("N = 12 of 320"))
            subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "harmonics-lab$",
                            "windowactivate", "--sync"], check=True, capture_output=True)
            actions = []
            take(app, actions)
            shot = os.path.join(config, "screen.png")
            looks = []

            def settled():
                looks.append(screen_digest(shot))
                return len(looks) >= STEADY_LOOKS and len(set(looks[-STEADY_LOOKS:])) == 1

            wait_for("a screen that no longer changes", settled, poll=0.2)
            window = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "harmonics-lab$"], check=True,
                                    capture_output=True, text=True).stdout.split()[0]
            subprocess.run(["import", "-frame", "-window", window, out], check=True)
            print(f"wrote {out}: {summary(app)}")
            print("actions: " + "; ".join(actions))
        finally:
            process.terminate()
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()


if __name__ == "__main__":
    main()
