#!/usr/bin/env bash
# check_install.sh DEB BUILD_CLI DISPLAY_HELPER
#
# Installs the package on this machine as a user would (apt-get install ./DEB),
# uses what it installed, then removes it and checks that none of its files is
# left. Needs root; anything else is reported as skipped (exit 77). A package
# left installed by an earlier run is removed first.
set -euo pipefail
deb="$(realpath "$1")"
build_cli="$2"
with_display="$3"

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIPPED: installing a package needs root, and this runs as $(id -un) (uid $(id -u))"
  exit 77
fi
export DEBIAN_FRONTEND=noninteractive
# Another apt run on the machine (scripts/setup.sh, say) is waited for, not failed on.
apt=(apt-get -y -q -o DPkg::Lock::Timeout=300)
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
installed() { [ "$(dpkg-query -W -f='${Status}' harmonics 2> /dev/null || true)" = "install ok installed" ]; }

scratch="$(mktemp -d)"
cleanup() {
  # A failure half-way must not leave the package on the machine.
  if installed; then "${apt[@]}" remove harmonics > /dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT

if dpkg-query -W harmonics > /dev/null 2>&1; then
  echo "removing the harmonics package left by an earlier run"
  "${apt[@]}" purge harmonics > "$scratch/purge.log" 2>&1 || { cat "$scratch/purge.log" >&2; exit 1; }
fi
"${apt[@]}" install "$deb" > "$scratch/install.log" 2>&1 || { cat "$scratch/install.log" >&2; fail "apt-get install $deb"; exit 1; }
installed || { fail "harmonics is not installed after apt-get install"; exit 1; }
mapfile -t paths < <(dpkg-query -L harmonics)

# The installed tool reads the installed demo sound, as the built one does.
sound=/usr/share/harmonics/1.wav
/usr/bin/harmonics-cli tables "$sound" --at 0.5 --order amplitude > "$scratch/installed.csv" ||
  fail "the installed harmonics-cli cannot read $sound"
"$build_cli" tables "$sound" --at 0.5 --order amplitude > "$scratch/built.csv"
[ "$(wc -l < "$scratch/installed.csv")" -eq 322 ] || fail "the installed harmonics-cli printed $(wc -l < "$scratch/installed.csv") lines, not 322"
cmp -s "$scratch/installed.csv" "$scratch/built.csv" || fail "the installed and the built harmonics-cli disagree on $sound"

# The installed Python module, imported from where Debian's python3 looks,
# tracks the demo sound as the built tool does; the batch's command is there.
python=(env -u PYTHONPATH PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3)
"${python[@]}" -c 'import harmonics, sys; assert harmonics.__file__.startswith("/usr/lib/python3/dist-packages/"), harmonics.__file__; sys.stdout.write(harmonics.track(sys.argv[1]).to_csv())' \
  "$sound" > "$scratch/installed-track.csv" || fail "the installed Python module cannot track $sound"
"$build_cli" track "$sound" > "$scratch/built-track.csv"
cmp -s "$scratch/installed-track.csv" "$scratch/built-track.csv" ||
  fail "the installed Python module and the built harmonics-cli disagree on the track of $sound"
"${python[@]}" -m harmonics.batch --help > /dev/null || fail "python3 -m harmonics.batch --help fails"

# The installed lab opens it: its window shows the file's name; closed like a
# user closes it, the lab exits by itself.
cat > "$scratch/open_lab.sh" << 'SCRIPT'
#!/usr/bin/env bash
set -euo pipefail
export HOME="$1" XDG_CONFIG_HOME="$1/config" XDG_RUNTIME_DIR="$1/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
/usr/bin/harmonics-lab /usr/share/harmonics/1.wav > "$1/lab.log" 2>&1 &
lab=$!
trap 'kill "$lab" 2> /dev/null || true; wait "$lab" 2> /dev/null || true' EXIT
# A close request reaches only a window the window manager has taken in
# (it lists it in _NET_CLIENT_LIST); one asked of a window still being mapped
# is lost, and the lab would wait for it forever.
managed() { xprop -root _NET_CLIENT_LIST 2> /dev/null | grep -qiw "$(printf '0x%x' "$1")"; }
window=""
for ((i = 0; i < 600; i++)); do
  window="$(xdotool search --onlyvisible --pid "$lab" --name '^1\.wav .* harmonics-lab$' 2> /dev/null | head -1 || true)"
  [ -n "$window" ] && managed "$window" && break
  window=""
  kill -0 "$lab" 2> /dev/null || { echo "the lab exited before showing a window" >&2; cat "$1/lab.log" >&2; exit 1; }
  sleep 0.1
done
[ -n "$window" ] || { echo "no managed lab window named after 1.wav within 60 s" >&2; cat "$1/lab.log" >&2; exit 1; }
echo "the lab shows: $(xdotool getwindowname "$window")"
wmctrl -i -c "$window"
for ((i = 0; i < 300; i++)); do
  kill -0 "$lab" 2> /dev/null || break
  sleep 0.1
done
if kill -0 "$lab" 2> /dev/null; then
  echo "the lab did not exit within 30 s of its window being closed" >&2
  exit 1
fi
status=0
wait "$lab" || status=$?
trap - EXIT
[ "$status" -eq 0 ] || { echo "the lab exited with status $status" >&2; cat "$1/lab.log" >&2; exit 1; }
SCRIPT
chmod +x "$scratch/open_lab.sh"
"$with_display" "$scratch/open_lab.sh" "$scratch" || fail "the installed harmonics-lab did not open $sound"

page="$(man -w harmonics-cli 2> /dev/null || true)"
[ "$page" = /usr/share/man/man1/harmonics-cli.1.gz ] || fail "man -w harmonics-cli finds '$page'"

# dpkg's trigger has run update-desktop-database: file managers offer the lab.
cache=/usr/share/applications/mimeinfo.cache
for type in audio/x-wav audio/flac; do
  grep -qE "^$type=(.*;)?harmonics-lab\.desktop;" "$cache" 2> /dev/null || fail "$cache does not list the lab for $type"
done

"${apt[@]}" remove harmonics > "$scratch/remove.log" 2>&1 || { cat "$scratch/remove.log" >&2; fail "apt-get remove harmonics"; }
installed && fail "harmonics is still installed after apt-get remove"
left=0
for path in "${paths[@]}"; do
  [ -e "$path" ] || [ -L "$path" ] || continue
  # A folder another package shares (/usr/bin, the icon theme's) stays.
  if [ -d "$path" ] && [ ! -L "$path" ] && dpkg-query -S "$path" > /dev/null 2>&1; then continue; fi
  fail "left behind after apt-get remove: $path"
  left=$((left + 1))
done
for type in audio/x-wav audio/flac; do
  grep -qE "^$type=(.*;)?harmonics-lab\.desktop;" "$cache" 2> /dev/null && fail "$cache still lists the lab for $type"
done

if [ "$failures" -ne 0 ]; then
  echo "check_install.sh: $failures failure(s)" >&2
  exit 1
fi
echo "check_install.sh: installed, used and removed; ${#paths[@]} paths checked, none left"
