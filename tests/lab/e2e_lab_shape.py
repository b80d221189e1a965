"""End to end, shaping: in the real harmonics-lab (as e2e_lab.py runs it),
choose the built-in square wave through the Source combo box, mute and solo
harmonics by key, and read the summary over AT-SPI against what the core
says for the same wave and switches (lab_e2e_probe wave-summary).

Run by Debian's /usr/bin/python3 inside with_display.sh and dbus-run-session:
  e2e_lab_shape.py HARMONICS_LAB LAB_E2E_PROBE
"""

import pyatspi

from atspi_support import wait_for
from e2e_lab import click, extents, keys, run, run_lab_test


def main():
    run_lab_test(lambda lab, work: check(lab))


def wave_summary(lab, muted, soloed):
    """The core's status line for the default square wave, N = 12 by harmonic."""
    want = run(lab.probe, "wave-summary", "square", "12", "harmonic", muted, soloed).strip()
    wait_for(f"the summary {want!r}", lambda: lab.summary() == want)


def check(lab):
    lab.wait_summary(0, 1, 12, "harmonic")
    run("xdotool", "search", "--sync", "--onlyvisible", "--name", "harmonics-lab$", "windowactivate", "--sync")

    def items_of(combo):
        return [item.name for item in lab.find_all(lambda o: o.getRole() == pyatspi.ROLE_LIST_ITEM, combo)]

    source = wait_for("the Source combo box", lambda: next(
        (c for c in lab.find_all(lambda o: o.getRole() == pyatspi.ROLE_COMBO_BOX)
         if items_of(c) == ["File", "Wave", "Drawn"]), None))
    x, y, width, height = extents(source)
    click(x + width // 2, y + height // 2)
    wait_for("the source list to open", lambda: lab.find(
        lambda o: o.getRole() == pyatspi.ROLE_LIST_ITEM and o.name == "Wave"
        and o.getState().contains(pyatspi.STATE_SHOWING), source))
    keys("Down", "Return")
    wave_summary(lab, "-", "-")

    # The keys work wherever the focus is but in a text field: put it on the signal.
    signal = lab.named(pyatspi.ROLE_CHART, "Signal")
    x, y, width, height = extents(signal)
    click(x + width // 2, y + height // 2)
    # A new wave has one cycle: harmonic 1 is its fundamental, 3 the next a square has.
    keys("1")
    wave_summary(lab, "1", "-")
    keys("1", "shift+1", "shift+3")
    wave_summary(lab, "-", "1,3")


if __name__ == "__main__":
    main()
