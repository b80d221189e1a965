#!/usr/bin/env bash
# Installs what is missing, builds, and starts harmonics in the folder of the
# demo sound (the tool reads 1.wav from its working directory).
# Without a display it runs the tool on a virtual one instead, presses
# "Разложить" once, saves a screenshot, prints where, and exits.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"  # the default preset's folder
executable="$build/window/harmonics"
sound_dir="$root/assets"
screenshot="$build/screenshot.png"
wait_limit=30       # seconds for the window, and again for the blue trace
poll_interval=0.1   # seconds between looks

# Runs COMMAND until it succeeds, at most wait_limit seconds; says what it waited for.
wait_until() {
  local what="$1"
  shift
  local deadline=$((SECONDS + wait_limit))
  until "$@"; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "run.sh: gave up waiting for $what" >&2
      return 1
    fi
    sleep "$poll_interval"
  done
}

# The first visible window titled exactly Form1, into $window.
find_form() {
  local found
  found="$(xdotool search --onlyvisible --name '^Form1$' 2>/dev/null)" || return 1
  window="${found%%$'\n'*}"
  [ -n "$window" ]
}

# The window manager has maximized it: the plot then has all its rows.
form_maximized() {
  [[ "$(xprop -id "$window" _NET_WM_STATE 2>/dev/null)" == *_NET_WM_STATE_MAXIMIZED_VERT* ]]
}

# The window shows a pure blue pixel: the rebuilt trace is painted.
blue_trace_shown() {
  local histogram
  import -window "$window" "$screenshot" 2>/dev/null || return 1
  histogram="$(convert "$screenshot" -format %c histogram:info:- 2>/dev/null)" || return 1
  [[ "$histogram" == *"#0000FF"* ]]
}

# Runs on the virtual display (tests/support/with_display.sh starts it and a
# window manager): the tool, one press of Button1, one screenshot.
demo_on_virtual_display() {
  tool=""
  window=""
  # Stops the tool however this ends, a failed step included.
  trap '[ -z "$tool" ] || kill "$tool" 2>/dev/null || true; wait' EXIT

  (cd "$sound_dir" && exec "$executable") &
  tool=$!
  wait_until "the window" find_form
  wait_until "the window to be maximized" form_maximized
  # The focus starts in the spin edit and Tab moves it to Button1, so the
  # keyboard presses it without knowing where the button sits.
  xdotool windowactivate --sync "$window" key Tab space
  wait_until "the blue trace" blue_trace_shown
  import -window root "$screenshot"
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
"$root/tests/support/with_display.sh" "$0" --demo-on-virtual-display
echo "screenshot: $screenshot"
