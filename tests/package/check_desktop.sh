#!/usr/bin/env bash
# check_desktop.sh ROOT SOURCE_DIR
#
# The desktop integration as installed under ROOT (a DESTDIR): both desktop
# entries and the AppStream metainfo pass Debian's validators, and they point
# at what the package installs.
set -euo pipefail
root="$1"
source_dir="$2"
for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" > /dev/null || { echo "$tool is not installed (scripts/setup.sh installs it)" >&2; exit 1; }
done
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

applications="$root/usr/share/applications"
for entry in "$applications"/harmonics.desktop "$applications"/harmonics-lab.desktop; do
  # desktop-file-validate exits 0 on hints; anything else it prints is a fault.
  report="$(desktop-file-validate "$entry" 2>&1)" || fail "desktop-file-validate rejects $entry"
  [ -z "$(printf '%s\n' "$report" | grep -v ': hint: ' || true)" ] || fail "desktop-file-validate on $entry: $report"
  icon="$(sed -n 's/^Icon=//p' "$entry")"
  [ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "$entry names icon '$icon', which is not installed"
done
grep -qx 'Exec=/usr/bin/harmonics-lab %f' "$applications/harmonics-lab.desktop" ||
  fail "the lab's entry does not start /usr/bin/harmonics-lab with a file: $(grep ^Exec= "$applications/harmonics-lab.desktop")"
grep -qx 'Exec=/usr/bin/harmonics' "$applications/harmonics.desktop" || fail "the classic entry does not start /usr/bin/harmonics"
grep -qx 'Path=/usr/share/harmonics' "$applications/harmonics.desktop" || fail "the classic entry does not start in the demo sound's folder"
mime_types="$(sed -n 's/^MimeType=//p' "$applications/harmonics-lab.desktop")"
for type in audio/x-wav audio/flac audio/x-vorbis+ogg audio/x-opus+ogg audio/mpeg audio/x-aiff; do
  [[ ";$mime_types" == *";$type;"* ]] || fail "the lab's entry does not take $type: $mime_types"
done

metainfo=("$root"/usr/share/metainfo/*.metainfo.xml)
[ ${#metainfo[@]} -eq 1 ] || fail "expected one metainfo file, found: ${metainfo[*]}"
appstreamcli validate --no-net --explain "${metainfo[0]}" || fail "appstreamcli validate rejects ${metainfo[0]}"
for desktop_id in $(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "${metainfo[0]}"); do
  [ -f "$applications/$desktop_id" ] || fail "the metainfo launches $desktop_id, which is not installed"
done
for binary in $(sed -n 's:.*<binary>\(.*\)</binary>.*:\1:p' "${metainfo[0]}"); do
  [ -x "$root/usr/bin/$binary" ] || fail "the metainfo provides $binary, which is not in /usr/bin"
done
[ "$(grep -c '<binary>' "${metainfo[0]}")" -eq 3 ] || fail "the metainfo does not provide all three programs"
grep -q '<screenshot type="default">' "${metainfo[0]}" || fail "the metainfo has no default screenshot"
# The screenshots are the README's pictures, read from the repository's main branch.
for picture in $(sed -n 's:.*<image>.*/raw/main/\(.*\)</image>.*:\1:p' "${metainfo[0]}"); do
  [ -f "$source_dir/$picture" ] || fail "the metainfo shows $picture, which is not in the tree"
  grep -q "($picture)" "$source_dir/README.md" || fail "the metainfo shows $picture, which the README does not"
done
[ "$(grep -c '<image>' "${metainfo[0]}")" -eq "$(grep -c '<image>.*/raw/main/docs/' "${metainfo[0]}")" ] ||
  fail "a screenshot is not one of the tree's pictures"
grep -q '<release version=' "${metainfo[0]}" || fail "the metainfo has no release"

if [ "$failures" -ne 0 ]; then
  echo "check_desktop.sh: $failures failure(s)" >&2
  exit 1
fi
echo "check_desktop.sh: both entries and the metainfo pass"
