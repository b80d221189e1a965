#!/usr/bin/env bash
# check_deb.sh DEB ROOT VERSION DESCRIPTION_FILE
#
# What the package holds and says about itself: its control fields, the files
# a user expects where Debian puts them, stripped programs, 0755 folders, and
# the version, which comes from the build, in the package and in the programs.
set -euo pipefail
deb="$1"
root="$2"
version="$3"
description_file="$4"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = harmonics ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
[ "$(field Architecture)" = amd64 ] || fail "Architecture is '$(field Architecture)'"
[ "$(field Section)" = sound ] || fail "Section is '$(field Section)'"
[ "$(basename "$deb")" = "harmonics_${version}_amd64.deb" ] || fail "the file is named $(basename "$deb")"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer is not 'name <address>': '$(field Maintainer)'"
description="$(field Description)"
summary="${description%%$'\n'*}"
[ -n "$summary" ] && [ ${#summary} -le 80 ] || fail "the summary line is empty or too long: '$summary'"
# The long description, undone from the control file's folding, is the text written for it.
long="$(printf '%s\n' "$description" | tail -n +2 | sed 's/^ //; s/^\.$//')"
[ "$long" = "$(cat "$description_file")" ] || fail "the long description is not packaging's text: '$long'"
# dpkg-shlibdeps: the libraries the programs link, each with a version.
depends="$(field Depends)"
for library in libc6 libstdc\\+\\+6 libsndfile1 libqt6core6 libqt6gui6 libqt6widgets6 libqt6multimedia6; do
  [[ "$depends" =~ (^|, )${library}(:[a-z0-9]+)?\ \(\>=\ [^\)]+\) ]] || fail "Depends names no versioned $library: $depends"
done

[[ "$depends" =~ (^|, )python3-numpy(,|$) ]] || fail "Depends names no python3-numpy: $depends"
compgen -G "$root/usr/lib/python3/dist-packages/harmonics/_harmonics.cpython-*.so" > /dev/null ||
  fail "the package holds no compiled module in /usr/lib/python3/dist-packages/harmonics"
for file in usr/bin/harmonics usr/bin/harmonics-lab usr/bin/harmonics-cli \
            usr/share/harmonics/1.wav \
            usr/share/applications/harmonics.desktop usr/share/applications/harmonics-lab.desktop \
            usr/share/metainfo/org.example.harmonics.metainfo.xml \
            usr/share/doc/harmonics/copyright usr/share/doc/harmonics/changelog.gz \
            usr/share/man/man1/harmonics.1.gz usr/share/man/man1/harmonics-lab.1.gz \
            usr/share/man/man1/harmonics-cli.1.gz \
            usr/share/bash-completion/completions/harmonics-cli \
            usr/share/zsh/vendor-completions/_harmonics-cli \
            usr/share/fish/vendor_completions.d/harmonics-cli.fish \
            usr/lib/python3/dist-packages/harmonics/__init__.py \
            usr/lib/python3/dist-packages/harmonics/__init__.pyi \
            usr/lib/python3/dist-packages/harmonics/batch.py; do
  [ -f "$root/$file" ] || fail "the package holds no /$file"
done
for icon in harmonics harmonics-lab; do
  [ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable $icon icon"
  for size in 16 22 24 32 48 64 128 256; do
    png="$root/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png"
    # The PNG header's width and height (bytes 16..23, big-endian).
    dimensions="$(od -An -tx1 -j16 -N8 "$png" 2> /dev/null | tr -d ' \n')"
    [ "$dimensions" = "$(printf '%08x%08x' "$size" "$size")" ] || fail "$png is not a ${size}x${size} PNG ($dimensions)"
  done
done

# gzip -9n: no file name and no time stamp in the header (bytes 3 and 4..7).
for gz in "$root"/usr/share/doc/harmonics/changelog.gz "$root"/usr/share/man/man1/*.gz; do
  header="$(od -An -tx1 -N10 "$gz" | tr -d ' \n')"
  [ "${header:6:10}" = 0000000000 ] || fail "$gz carries a name or time stamp (header $header)"
  gzip -t "$gz" || fail "$gz is no sound gzip file"
done
zcat "$root/usr/share/doc/harmonics/changelog.gz" | head -1 | grep -q "^harmonics ($version) " ||
  fail "the changelog's newest entry is not version $version"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  "$root/usr/share/doc/harmonics/copyright" || fail "the copyright file is not in the DEP-5 format"

while IFS= read -r line; do
  mode="${line%% *}"
  path="${line##* }"
  [ "$mode" = drwxr-xr-x ] || fail "folder $path has mode $mode"
done < <(dpkg-deb -c "$deb" | awk '$1 ~ /^d/ {print $1, $NF}')
while IFS= read -r line; do
  owner="${line%% *}"
  [ "$owner" = root/root ] || fail "not owned by root: $line"
done < <(dpkg-deb -c "$deb" | awk '{print $2, $NF}')

for program in harmonics harmonics-lab harmonics-cli; do
  binary="$root/usr/bin/$program"
  [ -x "$binary" ] || fail "$binary is not executable"
  if readelf -S "$binary" | grep -qE '\.(symtab|debug_info)\b'; then
    fail "$binary is not stripped"
  fi
done

# The programs print the build's version.
printed="$("$root/usr/bin/harmonics-cli" --version)"
[ "$printed" = "harmonics-cli $version" ] || fail "harmonics-cli --version printed '$printed'"
# No display at all: the version must not need one.
printed="$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$scratch" HOME="$scratch" "$root/usr/bin/harmonics-lab" --version 2> /dev/null)"
[ "$printed" = "harmonics-lab $version" ] || fail "harmonics-lab --version printed '$printed'"

if [ "$failures" -ne 0 ]; then
  echo "check_deb.sh: $failures failure(s)" >&2
  exit 1
fi
echo "check_deb.sh: $(dpkg-deb -c "$deb" | wc -l) entries checked"
