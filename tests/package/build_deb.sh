#!/usr/bin/env bash
# build_deb.sh BUILD_DIR OUT_DIR
#
# Packs the (already built) build tree into OUT_DIR/harmonics_*.deb with CPack,
# and unpacks the package's files into OUT_DIR/root for the checks that read them.
set -euo pipefail
build="$1"
out="$2"

rm -rf "$out"
mkdir -p "$out"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" > "$out/cpack.log" 2>&1 || {
  cat "$out/cpack.log" >&2
  echo "build_deb.sh: cpack failed" >&2
  exit 1
}
debs=("$out"/harmonics_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  echo "build_deb.sh: expected one harmonics_*.deb in $out, found: ${debs[*]}" >&2
  exit 1
fi
dpkg-deb -x "${debs[0]}" "$out/root"
echo "built ${debs[0]} ($(stat -c %s "${debs[0]}") bytes)"
dpkg-deb -f "${debs[0]}" Package Version Architecture Depends Installed-Size
