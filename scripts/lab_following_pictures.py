"""Takes the README's pictures of harmonics-lab's spectrogram and of its views
following the sound as it plays, from the real program on the demo sound:

    scripts/lab_pictures.sh [BUILD_DIR]

which runs, on a 1920 x 1080 screen (so the window has the size the lab gives
it there),

    WITH_DISPLAY_SCREEN=1920x1080x24 dbus-run-session -- tests/support/with_display.sh \
        tests/support/with_pulse.sh /usr/bin/python3 scripts/lab_following_pictures.py \
        build/lab/harmonics-lab assets/1.wav docs

The lab opens the sound with settings of its own (a first start), in an
English locale. Writes OUT/lab-spectrogram.png, the window with the
Spectrogram tab in front, zoomed to harmonics 1-16 by its 1-16 button and with
its Colour range box, once every column is computed and the screen has
stopped changing, and OUT/lab-following.gif, stills of the window taken while
Sound > Play file plays into with_pulse.sh's null sink, one each time the
stretch read over AT-SPI has passed another fifth of the file. Every wait polls
a condition with a deadline; the lab is quit at the end (killed if it will not).
"""

import hashlib
import os
import subprocess
import sys
import tempfile
import wave

import pyatspi

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "lab"))
from atspi_support import wait_for  # noqa: E402
from e2e_lab_play import Lab, enabled  # noqa: E402

STILLS = 4  # at most; the sound may end after MIN_STILLS on a slow machine
MIN_STILLS = 3
STEPS = 8  # a still at most every 1 / STEPS of the file
STILL_DELAY_CS = 70  # how long the animation shows each still, in hundredths of a second
GIF_SCALE = "60%"  # the animation narrower than the window, to keep the file small
COMPUTE_TIMEOUT = 120.0  # seconds for every column of the spectrogram on a slow machine
STEADY_LOOKS = 3  # the same window this many looks in a row counts as settled
PULSE = os.path.join(HERE, "..", "tests", "support", "with_pulse.sh")


def run(*args):
    return subprocess.run(args, check=True, capture_output=True, text=True).stdout


def window_id():
    return run("xdotool", "search", "--onlyvisible", "--name", "harmonics-lab$").split()[0]


def settle(window, path):
    """The window with its frame, as the other pictures of the lab, at path once
    it has looked the same STEADY_LOOKS times in a row."""
    looks = []

    def settled():
        run("import", "-frame", "-window", window, path)
        with open(path, "rb") as f:
            looks.append(hashlib.sha256(f.read()).hexdigest())
        return len(looks) >= STEADY_LOOKS and len(set(looks[-STEADY_LOOKS:])) == 1

    wait_for("a window that no longer changes", settled, poll=0.2)


def columns_computed(view):
    """(computed, of) from the view's description ("... 1000 of 1000 columns computed.")."""
    words = view.description.split()
    at = words.index("columns")
    return int(words[at - 3]), int(words[at - 1])


def main():
    if len(sys.argv) != 4:
        raise SystemExit("usage: lab_following_pictures.py HARMONICS_LAB SOUND.wav OUT_DIR")
    executable, sound, out = sys.argv[1:]
    with wave.open(sound, "rb") as f:
        frames = f.getnframes()
    with tempfile.TemporaryDirectory() as work:
        lab = Lab(executable, sound, os.path.join(work, "config"))
        status = None
        try:
            tab = lab.named(pyatspi.ROLE_PAGE_TAB, "Spectrogram")
            box = tab.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            run("xdotool", "mousemove", "--sync", str(box.x + box.width // 2), str(box.y + box.height // 2),
                "click", "1")
            # The pointer off the window: no tooltip or hover in the pictures.
            run("xdotool", "mousemove", "--sync", "0", "0")
            view = wait_for("the spectrogram in front", lambda: lab.find(
                lambda o: o.name == "Spectrogram" and o.getRole() != pyatspi.ROLE_PAGE_TAB
                and "columns computed" in o.description
                and o.getState().contains(pyatspi.STATE_SHOWING)))

            def complete():
                done, of = columns_computed(view)
                return of > 0 and done == of

            wait_for("every column computed", complete, timeout=COMPUTE_TIMEOUT)
            # Harmonics 1-16, so that the demo sound's partials fill the picture, by the pane's own
            # button: the one just above the view (the spectrum's is in the tree too, however hidden).
            plot = view.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)

            def above_the_view(o):
                if o.getRole() not in (pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_TOGGLE_BUTTON) \
                        or o.name != "Show harmonics 1 to 16":
                    return False
                b = o.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                return plot.x <= b.x < plot.x + plot.width and plot.y - 4 * b.height <= b.y < plot.y

            sixteen = wait_for("the spectrogram's 1-16 button", lambda: lab.find(above_the_view))
            box = sixteen.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            run("xdotool", "mousemove", "--sync", str(box.x + box.width // 2), str(box.y + box.height // 2),
                "click", "1")
            run("xdotool", "mousemove", "--sync", "0", "0")
            wait_for("the spectrogram at harmonics 1-16", lambda: lab.find(
                lambda o: o.getRole() == pyatspi.ROLE_LABEL and o.name == "Harmonics 1–16"
                and o.getState().contains(pyatspi.STATE_SHOWING)))
            wait_for("every column computed again", complete, timeout=COMPUTE_TIMEOUT)
            window = window_id()
            spectrogram = os.path.join(out, "lab-spectrogram.png")
            settle(window, spectrogram)
            print(f"wrote {spectrogram}")

            play = lab.named(pyatspi.ROLE_PUSH_BUTTON, "Play file")
            start_box = lab.named(pyatspi.ROLE_SPIN_BUTTON, "Start frame")
            start_box.queryValue().currentValue = 0
            wait_for("the stretch at the file's start", lambda: int(start_box.queryValue().currentValue) == 0)
            wait_for("Play file to be enabled", lambda: enabled(play))
            stop = lab.named(pyatspi.ROLE_PUSH_BUTTON, "Stop")

            def start():
                return int(start_box.queryValue().currentValue)

            play.queryAction().doAction(0)
            wait_for("the sound to start", lambda: enabled(stop))
            # Each still while the sound plays, once the stretch has moved on far enough: the sound
            # server is frozen, so that the play head and the views following it hold still while
            # the picture is taken, and then thawed.
            stills = []
            shown = 0
            while len(stills) < STILLS:
                wait_for("the stretch to move on", lambda: not enabled(stop) or start() >= shown + frames // STEPS,
                         poll=0.01)
                run(PULSE, "--daemon", "freeze")
                try:
                    if not enabled(stop):
                        break  # the sound has ended
                    shown = start()
                    still = os.path.join(work, f"still{len(stills)}.png")
                    settle(window, still)
                    stills.append(still)
                finally:
                    run(PULSE, "--daemon", "thaw")
            print(f"{len(stills)} stills while the sound played")
            if len(stills) < MIN_STILLS:
                raise SystemExit(f"the sound ended after {len(stills)} stills, not {MIN_STILLS}")
            following = os.path.join(out, "lab-following.gif")
            run("convert", "-delay", str(STILL_DELAY_CS), "-loop", "0", *stills, "-resize", GIF_SCALE,
                "-layers", "Optimize", following)
            print(f"wrote {following}")
        finally:
            status = lab.quit()
        if status != 0:
            raise SystemExit(f"harmonics-lab quit with status {status}")


if __name__ == "__main__":
    main()
