#!/usr/bin/env bash
# with_display.sh COMMAND [ARGS...]
#
# Runs COMMAND on a virtual X display of its own with a window manager in
# charge, then stops both, and exits with COMMAND's status.
#
# Nothing here waits a fixed time: Xvfb reports its display number on a pipe
# (-displayfd) only once it accepts connections, and openbox counts as up once
# it has put _NET_SUPPORTING_WM_CHECK on the root window. If either does not
# come up within WITH_DISPLAY_TIMEOUT seconds (default 30), this says why and
# fails; it never retries, so a slow start shows as a failure, not as a flake.
#
# WITH_DISPLAY_SCREEN sets the screen as WIDTHxHEIGHTxDEPTH (default 1280x1024x24),
# for tests of how a program fits a laptop's screen, say.
set -euo pipefail

if [ $# -eq 0 ]; then
  echo "usage: $(basename "$0") COMMAND [ARGS...]" >&2
  exit 2
fi

limit="${WITH_DISPLAY_TIMEOUT:-30}"
screen="${WITH_DISPLAY_SCREEN:-1280x1024x24}"
[[ "$screen" =~ ^[0-9]+x[0-9]+x[0-9]+$ ]] || { echo "with_display.sh: WITH_DISPLAY_SCREEN must be WIDTHxHEIGHTxDEPTH, not $screen" >&2; exit 2; }
poll_interval=0.05  # seconds between looks at the window manager's state

work="$(mktemp -d "${TMPDIR:-/tmp}/with_display.XXXXXX")"
xvfb_pid=""
wm_pid=""
command_pid=""

# Sends TERM, gives the process a few seconds to go, then KILL.
stop() {
  local pid="$1"
  [ -n "$pid" ] || return 0
  kill -TERM "$pid" 2>/dev/null || return 0
  local tries=0
  while kill -0 "$pid" 2>/dev/null && [ "$tries" -lt 100 ]; do
    sleep 0.05
    tries=$((tries + 1))
  done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

cleanup() {
  stop "$command_pid"
  stop "$wm_pid"
  stop "$xvfb_pid"
  rm -rf "$work"
}
trap cleanup EXIT
# A signal ends the script through the EXIT trap, which stops what it started.
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

fail() {
  echo "with_display.sh: $1" >&2
  local log
  for log in "$work/xvfb.log" "$work/openbox.log"; do
    if [ -s "$log" ]; then
      echo "--- $(basename "$log")" >&2
      cat "$log" >&2
    fi
  done
  exit 1
}

# Only clients holding this cookie may connect: other users' programs stay out.
cookie="$(mcookie)"
server_auth="$work/server.auth"
: >"$server_auth"
export XAUTHORITY="$work/client.auth"
: >"$XAUTHORITY"
xauth -q -f "$server_auth" add :0 MIT-MAGIC-COOKIE-1 "$cookie"

# Xvfb writes the display number to the pipe once it accepts connections;
# reading it is the wait, and the end of the pipe without a number means Xvfb died.
mkfifo "$work/displayfd"
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -auth "$server_auth" \
  3>"$work/displayfd" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
number=""
read -r -t "$limit" number <"$work/displayfd" || true
[[ "$number" =~ ^[0-9]+$ ]] || fail "Xvfb did not report a display within ${limit} s"
export DISPLAY=":$number"
xauth -q add "$DISPLAY" MIT-MAGIC-COOKIE-1 "$cookie"
# Clients must reach this display, not one of a Wayland session around us.
unset WAYLAND_DISPLAY

openbox >"$work/openbox.log" 2>&1 &
wm_pid=$!
deadline=$((SECONDS + limit))
# Captured, not piped into grep -q: under pipefail an early grep exit could fail xprop.
until [[ "$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null)" == *"window id"* ]]; do
  kill -0 "$wm_pid" 2>/dev/null || fail "openbox exited before it managed $DISPLAY"
  [ "$SECONDS" -lt "$deadline" ] || fail "openbox did not manage $DISPLAY within ${limit} s"
  sleep "$poll_interval"
done

# In the background so that a signal reaches the traps at once; stdin stays ours.
set +e
"$@" <&0 &
command_pid=$!
wait "$command_pid"
status=$?
command_pid=""
set -e
exit "$status"
