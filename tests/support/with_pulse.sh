#!/usr/bin/env bash
# with_pulse.sh COMMAND [ARGS...]
#
# Runs COMMAND against a PulseAudio daemon of its own, whose only output is a
# null sink named "null" (its monitor, "null.monitor", records what is played),
# then stops the daemon and exits with COMMAND's status.
#
# Everything the daemon touches lies in one private folder: its socket, its
# state and cookie, and the XDG_RUNTIME_DIR and PULSE_SERVER that COMMAND
# inherits, so several runs side by side never meet, nor meet a desktop's
# server. Works as root (as CI runs): the daemon only warns then.
#
# with_pulse.sh --daemon ACTION
#
# Run from inside COMMAND (it finds the run through WITH_PULSE_DIR), acts on
# that run's daemon, so a test can take the server away under a player:
#   freeze   kill -STOP: the server holds its socket but answers nothing
#   thaw     kill -CONT
#   stop     ends it (as a crash would leave things: clients lose the connection)
#   start    starts it again with the same socket, sinks and cookie, and
#            returns once it answers
#
# Environment:
#   WITH_PULSE_TIMEOUT    seconds to wait for the daemon to answer (default 30)
#   WITH_PULSE_RATE       the null sink's rate in Hz (default 44100)
#   WITH_PULSE_NULL_SINK  "no" starts the daemon without any sink
#
# Nothing waits a fixed time: the daemon counts as up once `pactl info`
# answers; if it does not within the limit, this says why and fails.
#
# To record what is played: while nobody listens, the null sink renders up to
# 2 s ahead, and a recorder of null.monitor gets its first bytes only once
# that is worked off. Start the recorder (parec --latency-msec=2), wait for its
# first bytes, then play; tests/playback/loop_check.py does exactly that.
set -euo pipefail

usage() {
  echo "usage: $(basename "$0") COMMAND [ARGS...]" >&2
  echo "       $(basename "$0") --daemon freeze|thaw|stop|start   (inside COMMAND)" >&2
  exit 2
}
[ $# -gt 0 ] || usage

limit="${WITH_PULSE_TIMEOUT:-30}"
poll_interval=0.05  # seconds between looks at the daemon

fail() {
  echo "with_pulse.sh: $1" >&2
  if [ -s "$work/pulseaudio.log" ]; then
    echo "--- pulseaudio.log" >&2
    cat "$work/pulseaudio.log" >&2
  fi
  exit 1
}

daemon_pid() {
  cat "$work/daemon.pid" 2>/dev/null || true
}

# Starts the daemon in the background and records its process id.
start_daemon() {
  local rate="${WITH_PULSE_RATE:-44100}"
  local sink=(--load="module-null-sink sink_name=null rate=$rate")
  [ "${WITH_PULSE_NULL_SINK:-yes}" != "no" ] || sink=()
  # -n: no default script, so nothing but these modules (no hardware probing, no
  # suspend on idle). No shared memory: the samples travel over the socket.
  XDG_CONFIG_HOME="$work/config" pulseaudio -n --daemonize=no --system=no --use-pid-file=no --exit-idle-time=-1 \
    --disable-shm=yes --log-target=stderr \
    --load=module-native-protocol-unix "${sink[@]}" \
    </dev/null >>"$work/pulseaudio.log" 2>&1 &
  echo $! >"$work/daemon.pid"
}

wait_until_answering() {
  local pid deadline=$((SECONDS + limit))
  pid="$(daemon_pid)"
  until pactl info >/dev/null 2>&1; do
    kill -0 "$pid" 2>/dev/null || fail "pulseaudio exited before it answered"
    [ "$SECONDS" -lt "$deadline" ] || fail "pulseaudio did not answer within ${limit} s"
    sleep "$poll_interval"
  done
}

# Sends TERM (and CONT, should it be frozen), gives the process a few seconds
# to go, then KILL. Works on processes that are not this shell's children.
stop() {
  local pid="$1"
  [ -n "$pid" ] || return 0
  kill -TERM "$pid" 2>/dev/null || return 0
  kill -CONT "$pid" 2>/dev/null || true
  local tries=0
  while kill -0 "$pid" 2>/dev/null && [ "$tries" -lt 100 ]; do
    sleep 0.05
    tries=$((tries + 1))
  done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  # Not a child of this shell (a daemon started again): wait until it is gone.
  while kill -0 "$pid" 2>/dev/null; do sleep 0.05; done
}

if [ "$1" = "--daemon" ]; then
  [ $# -eq 2 ] || usage
  [ -n "${WITH_PULSE_DIR:-}" ] && [ -d "$WITH_PULSE_DIR" ] || { echo "with_pulse.sh: --daemon needs WITH_PULSE_DIR" >&2; exit 2; }
  work="$WITH_PULSE_DIR"
  case "$2" in
    freeze) kill -STOP "$(daemon_pid)" ;;
    thaw) kill -CONT "$(daemon_pid)" ;;
    stop) stop "$(daemon_pid)" ;;
    start)
      if kill -0 "$(daemon_pid)" 2>/dev/null; then
        echo "with_pulse.sh: the daemon is running already" >&2
        exit 1
      fi
      start_daemon
      wait_until_answering
      ;;
    *) usage ;;
  esac
  exit 0
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/with_pulse.XXXXXX")"
watcher_pid=""
command_pid=""

cleanup() {
  stop "$command_pid"
  stop "$(daemon_pid)"
  stop "$watcher_pid"
  rm -rf "$work"
}
trap cleanup EXIT
# A signal ends the script through the EXIT trap, which stops what it started.
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

export WITH_PULSE_DIR="$work"
export XDG_RUNTIME_DIR="$work/runtime"
export PULSE_RUNTIME_PATH="$XDG_RUNTIME_DIR/pulse"
export PULSE_STATE_PATH="$work/state"
export PULSE_SERVER="unix:$PULSE_RUNTIME_PATH/native"
# The daemon keeps its cookie under its configuration folder: a private one
# here, and clients read that same cookie instead of making one in ~/.config.
export PULSE_COOKIE="$work/config/pulse/cookie"
mkdir -m 700 "$XDG_RUNTIME_DIR" "$PULSE_STATE_PATH" "$work/config"
# No client here may start a daemon of its own behind our back.
export PULSE_CLIENTCONFIG="$work/client.conf"
echo "autospawn = no" >"$PULSE_CLIENTCONFIG"

start_daemon

# Should this script be killed outright (a test runner's time-out may send
# KILL, which no trap sees), what it started still goes: a watcher ends the
# command and the daemon (whichever runs by then) once this shell is gone,
# and removes the folder.
(
  while kill -0 "$$" 2>/dev/null; do sleep 1; done
  [ -s "$work/command.pid" ] && kill -TERM "$(cat "$work/command.pid")" 2>/dev/null
  pid="$(cat "$work/daemon.pid" 2>/dev/null)"
  [ -n "$pid" ] && kill -TERM "$pid" 2>/dev/null && kill -CONT "$pid" 2>/dev/null
  rm -rf "$work"
) </dev/null >/dev/null 2>&1 &
watcher_pid=$!

wait_until_answering

# In the background so that a signal reaches the traps at once; stdin stays ours.
set +e
"$@" <&0 &
command_pid=$!
echo "$command_pid" >"$work/command.pid"
wait "$command_pid"
status=$?
command_pid=""
set -e
exit "$status"
