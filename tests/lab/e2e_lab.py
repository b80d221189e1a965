"""End to end: the real harmonics-lab on an X display with a window manager,
driven with xdotool, read through the accessibility tree over AT-SPI, and
checked against what the core says (lab_e2e_probe) and against its pixels.

Run by Debian's /usr/bin/python3 (it has pyatspi) inside with_display.sh and
dbus-run-session:  e2e_lab.py HARMONICS_LAB LAB_E2E_PROBE
Every wait polls a condition with a deadline; nothing sleeps a fixed time.
"""

import math
import os
import struct
import subprocess
import sys
import tempfile
import wave

import pyatspi

from atspi_support import TIMEOUT, wait_for, walk

RATE = 8000
FRAMES = 6400
STRETCH = 640
BLUE = (0, 0, 255)
BLACK = (0, 0, 0)


def run(*args):
    return subprocess.run(args, check=True, capture_output=True, text=True).stdout


def write_fixture(path):
    """Stereo 16-bit: channel 1 a mix of sinusoids, channel 2 another."""
    frames = bytearray()
    for f in range(FRAMES):
        t = f / RATE
        left = 9000 * math.sin(2 * math.pi * 125 * t) + 3000 * math.sin(2 * math.pi * 875 * t + 0.5) \
            + 1200 * math.cos(2 * math.pi * 1500 * t) + (f * 7919 % 601) - 300
        right = 5000 * math.sin(2 * math.pi * 250 * t + 1.0)
        frames += struct.pack("<hh", round(left), round(right))
    with wave.open(path, "wb") as out:
        out.setnchannels(2)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(bytes(frames))


class Lab:
    def __init__(self, executable, probe, fixture, config):
        self.probe = probe
        self.fixture = fixture
        env = dict(os.environ)
        env.update({
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_QPA_PLATFORM": "xcb",
            "XDG_CONFIG_HOME": config,
            "LC_ALL": "C.UTF-8",
            "LANGUAGE": "",
        })
        self.summary_label = None
        self.process = subprocess.Popen([executable, fixture], env=env)
        self.app = wait_for("harmonics-lab on the accessibility bus", self.find_app)
        self.frame = wait_for("the window in the tree", lambda: self.find(
            lambda o: o.getRole() == pyatspi.ROLE_FRAME and o.name.startswith("fixture.wav")))

    def find_app(self):
        if self.process.poll() is not None:
            raise SystemExit(f"harmonics-lab exited early with {self.process.returncode}")
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == "harmonics-lab":
                return app
        return None

    def find(self, predicate, root=None):
        for accessible in walk(root or self.app):
            if predicate(accessible):
                return accessible
        return None

    def find_all(self, predicate, root=None):
        return [accessible for accessible in walk(root or self.app) if predicate(accessible)]

    def named(self, role, name):
        return wait_for(f"{name!r}", lambda: self.find(lambda o: o.getRole() == role and o.name == name))

    def summary(self):
        # Found once: the label stays, its text (and so its name) changes.
        if self.summary_label is None:
            self.summary_label = self.find(lambda o: o.getRole() == pyatspi.ROLE_LABEL and o.name.startswith("N = "))
        return self.summary_label.name if self.summary_label else None

    def expected_summary(self, start, channel, n, order):
        return run(self.probe, "summary", self.fixture, str(start), str(channel), str(n), order).strip()

    def wait_summary(self, start, channel, n, order):
        want = self.expected_summary(start, channel, n, order)
        wait_for(f"the summary {want!r}", lambda: self.summary() == want)
        return want

    def stop(self):
        """Quits through the window's own shortcut; the exit status, or None if it had to be killed."""
        if self.process.poll() is None:
            run("xdotool", "key", "--clearmodifiers", "ctrl+q")
            try:
                return self.process.wait(timeout=TIMEOUT)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
                return None
        return self.process.returncode


def extents(accessible):
    e = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x, e.y, e.width, e.height


def click(x, y):
    run("xdotool", "mousemove", "--sync", str(x), str(y), "click", "1")


def keys(*names):
    run("xdotool", "key", "--clearmodifiers", *names)


def bring_forward(lab, view, name):
    """Shows a view that may be a tab behind another one (as on a screen
    smaller than a projector's) by pressing its tab, as a screen reader does,
    and waits until it lies inside the window. (Qt 6.4 calls a view behind a
    tab showing, at a place off the window, and gives its tab no usable
    position for a click.)"""
    tab = lab.find(lambda o: o.getRole() == pyatspi.ROLE_PAGE_TAB and o.name == name)
    if tab is not None and not tab.getState().contains(pyatspi.STATE_SELECTED):
        actions = tab.queryAction()
        actions.doAction(next(i for i in range(actions.nActions) if actions.getName(i).lower() == "press"))

    def inside():
        x, y, width, height = extents(view)
        fx, fy, fwidth, fheight = extents(lab.frame)
        return x >= fx and y >= fy and x + width <= fx + fwidth and y + height <= fy + fheight

    wait_for(f"the {name} view in front", inside)


def unnamed_focusable(lab):
    """Every object that can take the focus but has no name to read, described.
    Hidden ones are left out: they cannot take it (Qt keeps an empty tab bar
    hidden for later, say)."""
    def unnamed(o):
        state = o.getState()
        return state.contains(pyatspi.STATE_FOCUSABLE) and state.contains(pyatspi.STATE_VISIBLE) and not o.name.strip()
    return [f"{o.getRoleName()} in {o.parent.getRoleName() if o.parent else 'nothing'}" for o in lab.find_all(unnamed)]


def screenshot(path):
    """The root window as rows of (r, g, b), read from a binary PPM."""
    run("import", "-window", "root", "-depth", "8", path)
    with open(path, "rb") as f:
        data = f.read()
    fields, offset = [], 0
    while len(fields) < 4:  # magic, width, height, maxval, each ended by whitespace
        while data[offset:offset + 1].isspace():
            offset += 1
        end = offset
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[offset:end])
        offset = end
    assert fields[0] == b"P6" and fields[3] == b"255", fields
    width, height = int(fields[1]), int(fields[2])
    pixels = data[offset + 1:]
    return lambda x, y: tuple(pixels[3 * (y * width + x):3 * (y * width + x) + 3])


def trace_mismatch(lab, shot_path, view, start, channel, n, order):
    """Why the Signal view on screen is not the core's traces, or None."""
    x0, y0, width, height = extents(view)
    lines = run(lab.probe, "signal", lab.fixture, str(start), str(channel), str(n), order,
                str(width), str(height)).split("\n")
    pixel = screenshot(shot_path)
    apart = black = 0
    for line in filter(None, lines):
        j, sx, sy, rx, ry = map(int, line.split())
        if pixel(x0 + rx, y0 + ry) != BLUE:
            return f"rebuild point {j} at {rx},{ry} is {pixel(x0 + rx, y0 + ry)}"
        if pixel(x0 + sx, y0 + sy) not in (BLACK, BLUE):
            return f"source point {j} at {sx},{sy} is {pixel(x0 + sx, y0 + sy)}"
        # Where the traces part, the blue one covers the black one only by crossing it.
        if abs(sy - ry) > 2:
            apart += 1
            black += pixel(x0 + sx, y0 + sy) == BLACK
    if apart < STRETCH // 4 or black < apart // 2:
        return f"{black} of the {apart} source points apart from the rebuild show black"
    return None


def traces_shown(lab, shot_path, view, *state):
    reason = trace_mismatch(lab, shot_path, view, *state)
    if reason:
        raise AssertionError(reason)  # wait_for keeps it as the last reason
    return True


def run_lab_test(check, make_fixture=write_fixture):
    """The lab of argv[1] (with the probe of argv[2]) on a fixture.wav made by
    make_fixture in a folder of its own, checked by check(lab, work folder),
    and quit through its own shortcut, which must end it with status 0."""
    executable, probe = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as work:
        fixture = os.path.join(work, "fixture.wav")
        make_fixture(fixture)
        lab = Lab(executable, probe, fixture, os.path.join(work, "config"))
        try:
            check(lab, work)
        finally:
            status = lab.stop()
        assert status == 0, f"harmonics-lab quit with status {status}"
    print("1 passed, 0 failed")


def main():
    run_lab_test(lambda lab, work: check(lab, os.path.join(work, "shot.ppm")))


def check(lab, shot_path):
    n_box = lab.named(pyatspi.ROLE_SPIN_BUTTON, "N")
    start_box = lab.named(pyatspi.ROLE_SPIN_BUTTON, "Start frame")
    views = {name: lab.named(pyatspi.ROLE_CHART if name != "Coefficients" else pyatspi.ROLE_TABLE, name)
             for name in ("Overview", "Signal", "Spectrum", "Error curve", "Coefficients")}
    combos = lab.find_all(lambda o: o.getRole() == pyatspi.ROLE_COMBO_BOX)

    def items_of(combo):
        return [item.name for item in lab.find_all(lambda o: o.getRole() == pyatspi.ROLE_LIST_ITEM, combo)]

    items = sorted(items_of(c) for c in combos)
    assert items == sorted([["1", "2", "mix"], ["by harmonic", "by amplitude"], ["File", "Wave", "Drawn"],
                            ["sine", "cosine", "square", "sawtooth", "triangle", "noise"]]), items
    order_box = next(c for c in combos if items_of(c) == ["by harmonic", "by amplitude"])
    # Each combo box is labelled by its visible label.
    channel_box = next(c for c in combos if items_of(c) == ["1", "2", "mix"])
    for combo, label in ((order_box, "Order:"), (channel_box, "Channel:")):
        labels = [r.getTarget(0).name for r in combo.getRelationSet() if r.getRelationType() == pyatspi.RELATION_LABELLED_BY]
        assert label in labels, labels
    lab.wait_summary(0, 1, 12, "harmonic")
    # A screen reader has a name to read for everything the focus can reach.
    unnamed = unnamed_focusable(lab)
    assert not unnamed, unnamed

    # Keyboard: + and - change N anywhere in the window.
    run("xdotool", "search", "--sync", "--onlyvisible", "--name", "harmonics-lab$", "windowactivate", "--sync")
    keys("plus", "plus", "plus", "plus", "minus")
    lab.wait_summary(0, 1, 15, "harmonic")

    # Numbers typed with real keys into N and Start frame are entered, not taken for harmonic keys.
    # The focus moves between the boxes each time, so that each click is seen to give it.
    for box, typed, state in ((start_box, "640", (640, 1, 15, "harmonic")), (n_box, "20", (640, 1, 20, "harmonic")),
                              (start_box, "0", (0, 1, 20, "harmonic"))):
        bx, by, bw, bh = extents(box)
        click(bx + bw // 3, by + bh // 2)
        wait_for("the box to take the focus", lambda: box.getState().contains(pyatspi.STATE_FOCUSED))
        keys("ctrl+a")
        run("xdotool", "type", "--delay", "30", typed)
        keys("Return")
        lab.wait_summary(*state)  # the whole line: no harmonic muted on the way

    # The N spin box takes a value set through the accessibility interface.
    n_box.queryValue().currentValue = 40
    lab.wait_summary(0, 1, 40, "harmonic")

    # A click on the error curve sets N.
    bring_forward(lab, views["Error curve"], "Error curve")
    x0, y0, width, height = extents(views["Error curve"])
    cx, cy = map(int, run(lab.probe, "error-x", lab.fixture, str(width), str(height), "100").split())
    click(x0 + cx, y0 + cy)
    lab.wait_summary(0, 1, 100, "harmonic")

    # The order through its combo box, with the mouse and the keyboard.
    ox, oy, ow, oh = extents(order_box)
    click(ox + ow // 2, oy + oh // 2)
    wait_for("the order list to open", lambda: lab.find(
        lambda o: o.getRole() == pyatspi.ROLE_LIST_ITEM and o.name == "by amplitude"
        and o.getState().contains(pyatspi.STATE_SHOWING), order_box))
    keys("Down", "Return")
    lab.wait_summary(0, 1, 100, "amplitude")

    # A click on the overview centres the stretch there; then the keys move it.
    x0, y0, width, height = extents(views["Overview"])
    target = 3000
    cx, cy = map(int, run(lab.probe, "overview-x", lab.fixture, str(width), str(height), str(target + STRETCH // 2)).split())
    click(x0 + cx, y0 + cy)
    frames_per_pixel = FRAMES // width + 2
    start = wait_for("the stretch near the click", lambda: (
        lambda s: s if abs(s - target) <= frames_per_pixel else None)(int(start_box.queryValue().currentValue)))
    lab.wait_summary(start, 1, 100, "amplitude")
    keys("Right")
    wait_for("one frame on", lambda: int(start_box.queryValue().currentValue) == start + 1)
    keys("Next")
    wait_for("a stretch on", lambda: int(start_box.queryValue().currentValue) == start + 1 + STRETCH)
    start += 1 + STRETCH
    lab.wait_summary(start, 1, 100, "amplitude")

    # What the screen shows is what the core says, pixel for pixel; with few
    # sinusoids, so that the two traces part.
    n_box.queryValue().currentValue = 1
    lab.wait_summary(start, 1, 1, "amplitude")
    wait_for("the Signal view to show the traces",
             lambda: traces_shown(lab, shot_path, views["Signal"], start, 1, 1, "amplitude"))


if __name__ == "__main__":
    main()
