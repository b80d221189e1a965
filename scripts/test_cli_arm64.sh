#!/usr/bin/env bash
# harmonics-cli cross-built for ARM64 (no Qt: its number commands) and run
# under qemu-user prints the same bytes as the x86-64 build for tables, sweep,
# rebuild and track of the demo sound and for tables and sweep of waves.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-cli-arm64
root=$PWD/$build/target-root
# libsndfile and libmpg123 for arm64 with the libraries they load and the
# pkg-config files their .pc files require, unpacked from Debian's packages
# rather than installed: an arm64 -dev package beside the host's one holds
# both to the same version and can pull the host's C library up with it.
packages=(libsndfile1-dev libsndfile1 libmpg123-dev libmpg123-0 libflac12 libflac-dev libogg0 libogg-dev
  libvorbis0a libvorbisenc2 libvorbis-dev libopus0 libopus-dev libmp3lame0)
if [ "$(cat "$root/.packages" 2>/dev/null)" != "${packages[*]}" ]; then
  if ! dpkg --print-foreign-architectures | grep -qx arm64; then
    echo "apt does not know the arm64 architecture: run scripts/setup.sh first" >&2
    exit 1
  fi
  rm -rf "$root" "$build/debs"
  mkdir -p "$root" "$build/debs"
  (cd "$build/debs" && apt-get download -qq "${packages[@]/%/:arm64}" 2>&1 | grep -v '^W: Download is performed unsandboxed' || true)
  for deb in "$build"/debs/*.deb; do dpkg-deb -x "$deb" "$root"; done
  [ -f "$root/usr/lib/aarch64-linux-gnu/libsndfile.so.1" ] || { echo "libsndfile for arm64 did not download" >&2; exit 1; }
  echo "${packages[*]}" >"$root/.packages"
fi

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake --no-warn-unused-cli -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DHARMONICS_TARGET_ROOT="$root" \
  -DCMAKE_BUILD_TYPE=Release -DHARMONICS_BUILD_WINDOW=OFF -DHARMONICS_BUILD_PYTHON=OFF -DHARMONICS_BUILD_BENCH=OFF \
  -DBUILD_TESTING=OFF -DHARMONICS_WERROR=ON "${launcher[@]}" >/dev/null
cmake --build "$build" --target harmonics-cli -j2 >/dev/null

# The x86-64 tool of the default build (scripts/test.sh has built it already).
[ -f build/CMakeCache.txt ] || cmake --preset default "${launcher[@]}" >/dev/null
cmake --build build --target harmonics-cli -j2 >/dev/null

x86=(build/cli/harmonics-cli)
# The programs' RPATH names the unpacked libraries; qemu finds the C library here.
arm=(qemu-aarch64-static -L /usr/aarch64-linux-gnu "$build/cli/harmonics-cli")
readelf -h "$build/cli/harmonics-cli" | grep -q "Machine: *AArch64" || { echo "$build/cli/harmonics-cli is not an ARM64 program" >&2; exit 1; }

out=$build/compare
rm -rf "$out"
mkdir -p "$out/x86-64" "$out/arm64"
cases=(
  "tables assets/1.wav"
  "tables assets/1.wav --order amplitude --format json"
  "sweep assets/1.wav"
  "rebuild assets/1.wav -n 40 --order amplitude"
  "track assets/1.wav --threads 2"
  "tables --wave square --cycles 3"
  "sweep --wave square --cycles 1 --mute 2-320/2"
  "tables --wave sawtooth --cycles 2.5 --phase 30 --format json"
  "sweep --wave sawtooth --cycles 7"
)
failed=0
for i in "${!cases[@]}"; do
  read -r -a args <<<"${cases[$i]}"
  "${x86[@]}" "${args[@]}" >"$out/x86-64/$i.txt"
  "${arm[@]}" "${args[@]}" >"$out/arm64/$i.txt"
  if [ ! -s "$out/x86-64/$i.txt" ]; then
    echo "FAIL harmonics-cli ${cases[$i]}: printed nothing" >&2
    failed=1
  elif ! difference=$(cmp "$out/x86-64/$i.txt" "$out/arm64/$i.txt" 2>&1); then
    echo "FAIL harmonics-cli ${cases[$i]}: ARM64 prints other bytes than x86-64 ($difference)" >&2
    diff "$out/x86-64/$i.txt" "$out/arm64/$i.txt" | head -6 >&2 || true
    failed=1
  else
    echo "same bytes on ARM64 and x86-64 ($(wc -l <"$out/arm64/$i.txt") lines): harmonics-cli ${cases[$i]}"
  fi
done

# Without Qt the picture and sound commands are listed and say they are missing.
status=0
"${arm[@]}" plot --wave square -n 3 --out "$out/square.png" 2>"$out/plot.err" || status=$?
if [ "$status" -ne 2 ] || ! grep -q 'not in this build' "$out/plot.err" || [ -e "$out/square.png" ]; then
  echo "FAIL harmonics-cli plot without Qt: status $status, said: $(cat "$out/plot.err")" >&2
  failed=1
fi
exit "$failed"
