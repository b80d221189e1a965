"""End to end, for a screen reader and a room: in the real harmonics-lab (as
e2e_lab.py runs it), read over AT-SPI that the plots are charts, that the
spectrum's marked bar (its harmonic, note, amplitude and switch) is in the
view's name as keys move and mute it, that Help → Keyboard Shortcuts lists
the keys (Play file's among them), and that Ctrl+= to 200 % makes the status line
half as tall again at least and Ctrl+0 gives it back its size. (Shift+F1's box is a popup, which
Qt 6.4 leaves out of the application's tree: tst_lab_access reads its name.)

Run by Debian's /usr/bin/python3 inside with_display.sh and dbus-run-session:
  e2e_lab_access.py HARMONICS_LAB LAB_E2E_PROBE
"""

import pyatspi

from atspi_support import wait_for, walk
from e2e_lab import bring_forward, click, extents, keys, run, run_lab_test

ZOOM_STEPS_TO_200 = 4  # 100 → 125 → 150 → 175 → 200 %
ZOOMED_LABEL_GROWTH = 1.5


def main():
    run_lab_test(lambda lab, work: check(lab))


def showing(o):
    return o.getState().contains(pyatspi.STATE_SHOWING)


def check(lab):
    lab.wait_summary(0, 1, 12, "harmonic")
    run("xdotool", "search", "--sync", "--onlyvisible", "--name", "harmonics-lab$", "windowactivate", "--sync")

    # Every plot is a chart (it was a filler); the table stays a table.
    for name in ("Overview", "Signal", "Spectrum", "Error curve"):
        lab.named(pyatspi.ROLE_CHART, name)

    spectrum = lab.named(pyatspi.ROLE_CHART, "Spectrum")
    bring_forward(lab, spectrum, "Spectrum")
    x, y, width, height = extents(spectrum)
    # Focus by a click beside the bars: a click on a bar would mute it.
    click(x + 4, y + height // 2)
    keys("Home", "Right")
    wait_for("harmonic 2 marked in the spectrum's name",
             lambda: spectrum.name.startswith("Spectrum: harmonic 2, note ")
             and ", amplitude " in spectrum.name and spectrum.name.endswith(", not switched, in the rebuild"))
    keys("2")
    wait_for("harmonic 2 muted in the name", lambda: spectrum.name.endswith(", muted, not in the rebuild"))
    wait_for("the muted harmonic in the description", lambda: "Muted: 2." in spectrum.description)

    # Help → Keyboard Shortcuts, by its mnemonics: the list is read from the actions.
    keys("alt+h")
    wait_for("the Help menu", lambda: lab.find(
        lambda o: o.getRole() == pyatspi.ROLE_MENU_ITEM and o.name == "Keyboard Shortcuts" and showing(o)))
    keys("k")
    dialog = wait_for("the shortcuts dialog", lambda: lab.find(
        lambda o: o.name == "Keyboard Shortcuts — harmonics-lab" and showing(o)))

    def row_keys(command):
        cells = [o.name for o in walk(dialog) if o.getRole() in (pyatspi.ROLE_TABLE_CELL, pyatspi.ROLE_TREE_ITEM)]
        return next((cells[i + 1] for i in range(len(cells) - 1) if cells[i] == command), None)

    wait_for("Play file's key listed", lambda: row_keys("Play file") == "Ctrl+Shift+F")
    wait_for("Zoom In's keys listed", lambda: (row_keys("Zoom In") or "").startswith("Ctrl++"))
    keys("Escape")
    wait_for("the shortcuts dialog closed", lambda: not showing(dialog))

    # Zoom: the status line's height as the screen reader's layer reports it.
    summary = lab.find(lambda o: o.getRole() == pyatspi.ROLE_LABEL and o.name.startswith("N = "))
    before = extents(summary)[3]
    run("xdotool", "search", "--sync", "--onlyvisible", "--name", "harmonics-lab$", "windowactivate", "--sync")
    keys(*["ctrl+equal"] * ZOOM_STEPS_TO_200)
    # The label's box has a few fixed pixels around the text, so it grows by less than the text's
    # own twice (which tst_lab_access measures with the label's font metrics).
    wait_for(f"the status line half as tall again as its {before} px",
             lambda: extents(summary)[3] >= ZOOMED_LABEL_GROWTH * before)
    keys("ctrl+0")
    wait_for(f"the status line back to {before} px", lambda: extents(summary)[3] == before)


if __name__ == "__main__":
    main()
