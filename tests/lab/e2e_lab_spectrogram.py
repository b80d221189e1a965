"""End to end: the real harmonics-lab's Spectrogram view on a file whose loud
harmonic changes half way (harmonic 5, then harmonic 40). Over AT-SPI the tab
is brought forward and the view's description followed until every column is
computed; on the screen the row of the loud harmonic must be the lighter one
on either side of the change; a click on the spectrogram centres the stretch
on the frame under the pointer, and every view with it (the status line is
the core's for that stretch).

Run by Debian's /usr/bin/python3 inside with_display.sh and dbus-run-session:
    e2e_lab_spectrogram.py HARMONICS_LAB LAB_E2E_PROBE
"""

import math
import os
import re
import struct
import wave

import pyatspi

from atspi_support import TIMEOUT, wait_for
from e2e_lab import bring_forward, click, extents, run, run_lab_test, screenshot

RATE = 44100
FRAMES = 2 * RATE
STRETCH = 640
AMPLITUDE = 12000
BEFORE, AFTER = 5, 40  # the loud harmonic in the first and in the second half
# The colour map's lightness rises with the level: the loud row must be this
# much lighter (in 0..255 luma) than the quiet one, which lies near 100 dB below.
LIGHTER_BY = 60
COLUMNS_TIMEOUT = 3 * TIMEOUT


def write_fixture(path):
    frames = bytearray()
    for j in range(FRAMES):
        harmonic = BEFORE if j < FRAMES // 2 else AFTER
        frames += struct.pack("<h", round(AMPLITUDE * math.sin(2 * math.pi * harmonic * j / STRETCH)))
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(bytes(frames))


def luma(rgb):
    r, g, b = rgb
    return 0.299 * r + 0.587 * g + 0.114 * b


def columns_computed(view):
    """(computed, all) columns, as the view's description says."""
    match = re.search(r"([\d,]+) of ([\d,]+) columns computed", view.description)
    return tuple(int(n.replace(",", "")) for n in match.groups()) if match else None


def marked_frame(view):
    match = re.search(r"marked at frame ([\d,]+)", view.description)
    return int(match.group(1).replace(",", "")) if match else None


def main():
    run_lab_test(lambda lab, work: check(lab, os.path.join(work, "shot.ppm")), write_fixture)


def check(lab, shot_path):
    lab.wait_summary(0, 1, 12, "harmonic")
    start_box = lab.named(pyatspi.ROLE_SPIN_BUTTON, "Start frame")
    view = lab.named(pyatspi.ROLE_CHART, "Spectrogram")
    bring_forward(lab, view, "Spectrogram")
    # Some hundred stretches analysed: a sanitized build takes ten times as long.
    wait_for("every column of the spectrogram", lambda: (
        lambda counts: counts and counts[0] == counts[1] and counts[1] > 0)(columns_computed(view)),
        timeout=COLUMNS_TIMEOUT)

    x0, y0, width, height = extents(view)
    lines = run(lab.probe, "spectrogram-rows", str(width), str(height), str(BEFORE), str(AFTER)).splitlines()
    left, top, area_width, area_height = map(int, lines[0].split())
    middle_row = {}
    for line in lines[1:]:
        harmonic, row_top, row_bottom = map(int, line.split())
        middle_row[harmonic] = (row_top + row_bottom) // 2
    assert area_width > 100 and area_height > 100, lines[0]

    # A column a quarter of the way in shows a stretch of the first half, one
    # three quarters of the way in one of the second; both away from the mark.
    quarter, three_quarters = left + area_width // 4, left + 3 * area_width // 4

    def contrast():
        pixel = screenshot(shot_path)
        level = {(x, h): luma(pixel(x0 + x, y0 + middle_row[h]))
                 for x in (quarter, three_quarters) for h in (BEFORE, AFTER)}
        fine = (level[quarter, BEFORE] >= level[quarter, AFTER] + LIGHTER_BY
                and level[three_quarters, AFTER] >= level[three_quarters, BEFORE] + LIGHTER_BY)
        return fine or None

    wait_for("the loud harmonic's row lighter on either side of the change", contrast)

    # A click three quarters of the way across centres the stretch on the frame
    # under the pointer: the column's share of the file's frames.
    click(x0 + three_quarters, y0 + top + area_height // 2)
    expected = min(int((three_quarters - left) / area_width * FRAMES), FRAMES - 1) - STRETCH // 2
    # The pointer lands on a whole pixel of the screen; allow one column's frames.
    frames_per_column = FRAMES // area_width + 1
    def start_near_click():
        start = int(start_box.queryValue().currentValue)
        return start if abs(start - expected) <= frames_per_column else None

    start = wait_for("the stretch under the click", start_near_click)
    lab.wait_summary(start, 1, 12, "harmonic")
    wait_for("the spectrogram's mark at the stretch", lambda: marked_frame(view) == start)


if __name__ == "__main__":
    main()
