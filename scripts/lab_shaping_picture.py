"""Takes the README's picture of the lab's shaping, docs/lab-shaping.png,
from the real harmonics-lab: a square wave of 2 cycles from N = 20
harmonics with harmonic 6 muted, its periodic extension and its components.

    scripts/lab_pictures.sh [BUILD_DIR]

runs it as

    WITH_DISPLAY_SCREEN=1920x1080x24 dbus-run-session -- tests/support/with_display.sh \
        /usr/bin/python3 scripts/lab_shaping_picture.py build/lab/harmonics-lab docs/lab-shaping.png

Everything is set as a user would set it: the Source and the numbers through
the accessibility interface, the mute by its key on the signal, View ->
Periodic Extension by its menu item, the Components tab pressed. The picture
is taken once the status line shows the rebuild and the screen has stopped
changing; it is the window with its frame."""

import os
import subprocess
import sys
import tempfile

import pyatspi

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "lab"))
from atspi_support import wait_for, walk  # noqa: E402
from e2e_lab import click, extents, keys  # noqa: E402
from lab_pictures import STEADY_LOOKS, find, find_app, screen_digest  # noqa: E402

CYCLES = 2
N = 20
MUTED = 6
PLOT_ROLES = (pyatspi.ROLE_CHART, pyatspi.ROLE_FILLER)  # the plots: charts to a screen reader


def press(accessible, *names):
    """Does the first of the accessible's actions called one of names."""
    actions = accessible.queryAction()
    index = next(i for i in range(actions.nActions) if actions.getName(i).lower() in names)
    actions.doAction(index)


def summary(app):
    label = find(app, lambda o: o.getRole() == pyatspi.ROLE_LABEL and o.name.startswith("N = "))
    return label.name if label else ""


def shape(app):
    def items_of(combo):
        return [o.name for o in walk(combo) if o.getRole() == pyatspi.ROLE_LIST_ITEM]

    source = wait_for("the Source combo box", lambda: find(
        app, lambda o: o.getRole() == pyatspi.ROLE_COMBO_BOX and items_of(o) == ["File", "Wave", "Drawn"]))
    x, y, width, height = extents(source)
    click(x + width // 2, y + height // 2)
    wait_for("the source list to open", lambda: find(
        source, lambda o: o.getRole() == pyatspi.ROLE_LIST_ITEM and o.name == "Wave"
        and o.getState().contains(pyatspi.STATE_SHOWING)))
    keys("Down", "Return")
    cycles = wait_for("the wave's Cycles box", lambda: find(
        app, lambda o: o.getRole() == pyatspi.ROLE_SPIN_BUTTON and o.name == "Cycles"
        and o.getState().contains(pyatspi.STATE_SHOWING)))
    cycles.queryValue().currentValue = CYCLES
    wait_for(f"{CYCLES} cycles", lambda: abs(cycles.queryValue().currentValue - CYCLES) < 1e-9)
    n_box = find(app, lambda o: o.getRole() == pyatspi.ROLE_SPIN_BUTTON and o.name == "N")
    n_box.queryValue().currentValue = N
    wait_for(f"N = {N} in the status line", lambda: summary(app).startswith(f"N = {N} of"))

    # The harmonic keys work wherever the focus is but in a text field: put it on the signal.
    signal = find(app, lambda o: o.getRole() in PLOT_ROLES and o.name == "Signal")
    x, y, width, height = extents(signal)
    click(x + width // 2, y + height // 2)
    keys(str(MUTED))
    wait_for("one harmonic muted in the status line", lambda: "1 muted" in summary(app))

    extension = find(app, lambda o: o.getRole() in (pyatspi.ROLE_CHECK_MENU_ITEM, pyatspi.ROLE_MENU_ITEM)
                     and o.name.replace("&", "") == "Periodic Extension")
    if not extension.getState().contains(pyatspi.STATE_CHECKED):
        press(extension, "toggle", "press", "click")
    wait_for("the periodic extension", lambda: extension.getState().contains(pyatspi.STATE_CHECKED))

    # Pressed as a screen reader does (Qt 6.4 gives a tab behind another no
    # place to click); then the view lies inside the window.
    tab = find(app, lambda o: o.getRole() == pyatspi.ROLE_PAGE_TAB and o.name == "Components")
    if tab is not None and not tab.getState().contains(pyatspi.STATE_SELECTED):
        press(tab, "press")
    view = find(app, lambda o: o.getRole() in PLOT_ROLES and o.name == "Components")
    frame = find(app, lambda o: o.getRole() == pyatspi.ROLE_FRAME)

    def inside():
        x, y, width, height = extents(view)
        fx, fy, fwidth, fheight = extents(frame)
        return width > 0 and x >= fx and y >= fy and x + width <= fx + fwidth and y + height <= fy + fheight

    wait_for("the Components view in front", inside)


def main():
    if len(sys.argv) != 3:
        raise SystemExit("usage: lab_shaping_picture.py HARMONICS_LAB OUT.png")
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
            shape(app)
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
        finally:
            process.terminate()
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()


if __name__ == "__main__":
    main()
