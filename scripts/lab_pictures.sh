#!/usr/bin/env bash
# Retakes docs/lab-laptop.png (1366x768, the window maximised) and docs/lab.png
# (1920x1080), docs/lab-shaping.png (1920x1080, a square wave shaped),
# docs/lab-presets.png (1920x1080, the Square preset to N = 11, harmonic 3 muted
# on the spectrum), then docs/lab-spectrogram.png and docs/lab-following.gif
# (1920x1080, the Spectrogram tab in front at harmonics 1-16, Sound > Play file
# into a null sink), from the real
# harmonics-lab on a virtual display:
#   scripts/lab_pictures.sh [BUILD_DIR]   (default: build)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
lab="$build/lab/harmonics-lab"
[ -x "$lab" ] || { echo "lab_pictures.sh: build harmonics-lab first ($lab)" >&2; exit 1; }
for picture in 1366x768:lab-laptop.png 1920x1080:lab.png; do
  WITH_DISPLAY_SCREEN="${picture%%:*}x24" dbus-run-session -- "$root/tests/support/with_display.sh" \
    /usr/bin/python3 "$root/scripts/lab_pictures.py" "$lab" "$root/docs/${picture#*:}"
done
WITH_DISPLAY_SCREEN=1920x1080x24 dbus-run-session -- "$root/tests/support/with_display.sh" \
  /usr/bin/python3 "$root/scripts/lab_shaping_picture.py" "$lab" "$root/docs/lab-shaping.png"
WITH_DISPLAY_SCREEN=1920x1080x24 dbus-run-session -- "$root/tests/support/with_display.sh" \
  /usr/bin/python3 "$root/scripts/lab_presets_picture.py" "$lab" "$root/docs/lab-presets.png"
WITH_DISPLAY_SCREEN=1920x1080x24 dbus-run-session -- "$root/tests/support/with_display.sh" \
  "$root/tests/support/with_pulse.sh" /usr/bin/python3 "$root/scripts/lab_following_pictures.py" \
  "$lab" "$root/assets/1.wav" "$root/docs"
