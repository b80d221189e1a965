#!/usr/bin/env bash
# Installs what is missing, builds, and starts harmonics in the folder of the
# demo sound (the tool reads 1.wav from its working directory).
# Without a display it runs the tool on a virtual one instead, clicks
# "Разложить" once, saves a screenshot, prints where, and exits.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"  # the default preset's folder
executable="$build/window/harmonics"
sound_dir="$root/assets"
screenshot="$build/screenshot.png"
wait_limit=20  # seconds to wait for the window manager and the window

# Runs inside xvfb-run: a window manager so the window really maximizes, the
# tool, one click on Button1, one screenshot.
demo_on_virtual_display() {
  openbox &
  local wm=$!
  timeout "$wait_limit" bash -c 'until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do sleep 0.2; done'

  (cd "$sound_dir" && exec "$executable") &
  local tool=$!
  local window
  window="$(timeout "$wait_limit" xdotool search --sync --onlyvisible --name '^Form1$' | head -n 1)"
  sleep 1  # let the maximized window settle and paint

  local info x y
  info="$(xwininfo -id "$window")"
  x="$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")"
  y="$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")"
  # The centre of Button1 in the client area.
  xdotool mousemove $((x + 45)) $((y + 19)) click 1
  sleep 1
  import -window root "$screenshot"

  kill "$tool" "$wm" 2>/dev/null || true
  wait 2>/dev/null || true
}

if [ "${1:-}" = "--demo-on-virtual-display" ]; then
  demo_on_virtual_display
  exit 0
fi

"$root/scripts/setup.sh"
cd "$root"
cmake --preset default
cmake --build --preset default --target harmonics

if [ -n "${DISPLAY:-}" ]; then
  cd "$sound_dir"
  exec "$executable"
fi

echo "no display: running harmonics on a virtual one"
xvfb-run -a -s "-screen 0 1024x768x24" "$0" --demo-on-virtual-display
echo "screenshot: $screenshot"
