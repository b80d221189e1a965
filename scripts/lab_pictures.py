"""Takes the README's pictures of harmonics-lab as it first opens, on a
laptop's screen and on a projector's, from the real program:

    scripts/lab_pictures.sh [BUILD_DIR]

which runs, once per screen size,

    WITH_DISPLAY_SCREEN=1366x768x24 dbus-run-session -- tests/support/with_display.sh \
        /usr/bin/python3 scripts/lab_pictures.py build/lab/harmonics-lab docs/lab-laptop.png

The lab opens the demo sound with settings of its own (a first start), in an
English locale. The picture is taken once the window has its size on the
screen, the status line shows the rebuild, the overview's scan is done and
the picture on the screen has stopped changing; the picture is the window
with its frame."""

import hashlib
import os
import subprocess
import sys
import tempfile
import time

import pyatspi

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "lab"))
from atspi_support import wait_for, walk  # noqa: E402

STEADY_LOOKS = 3  # the same screen this many looks in a row counts as settled


def find_app(process):
    if process.poll() is not None:
        raise SystemExit(f"harmonics-lab exited early with {process.returncode}")
    return next((app for app in pyatspi.Registry.getDesktop(0) if app is not None and app.name == "harmonics-lab"),
                None)


def find(root, predicate):
    return next((o for o in walk(root) if predicate(o)), None)


def showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def screen_digest(path):
    subprocess.run(["import", "-window", "root", path], check=True)
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def main():
    if len(sys.argv) != 3:
        raise SystemExit("usage: lab_pictures.py HARMONICS_LAB OUT.png")
    executable, out = sys.argv[1:]
    with tempfile.TemporaryDirectory() as config:
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
                   XDG_CONFIG_HOME=config, LC_ALL="C.UTF-8", LANGUAGE="")
        process = subprocess.Popen([executable], env=env, stdout=subprocess.DEVNULL)
        try:
            app = wait_for("harmonics-lab on the accessibility bus", lambda: find_app(process))
            wait_for("the window", lambda: find(app, lambda o: o.getRole() == pyatspi.ROLE_FRAME))
            wait_for("the rebuild in the status line", lambda: find(
                app, lambda o: o.getRole() == pyatspi.ROLE_LABEL and o.name.startswith("N = 12 of 320")))
            wait_for("the end of the overview's scan", lambda: find(
                app, lambda o: o.getRole() == pyatspi.ROLE_PROGRESS_BAR and showing(o)) is None)
            shot = os.path.join(config, "screen.png")
            looks = []

            def settled():
                looks.append(screen_digest(shot))
                return len(looks) >= STEADY_LOOKS and len(set(looks[-STEADY_LOOKS:])) == 1

            wait_for("a screen that no longer changes", settled, poll=0.2)
            window = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "harmonics-lab$"], check=True,
                                    capture_output=True, text=True).stdout.split()[0]
            subprocess.run(["import", "-frame", "-window", window, out], check=True)
            print(f"wrote {out}")
        finally:
            process.terminate()
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()


if __name__ == "__main__":
    main()
