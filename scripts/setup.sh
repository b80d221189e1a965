#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
# Does nothing when they are all present; needs root (or sudo) otherwise.
set -euo pipefail

packages=(
  g++ cmake make pkg-config git clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev
  xvfb xauth openbox xdotool wmctrl x11-utils x11-apps imagemagick
  libxkbcommon-x11-0 libxcb-cursor0 libxcb1-dev
  fonts-dejavu-core fonts-urw-base35
  libsndfile1-dev libmpg123-dev qt6-svg-dev qt6-multimedia-dev qt6-l10n-tools qt6-tools-dev qt6-tools-dev-tools
  pulseaudio pulseaudio-utils python3
  dbus dbus-x11 at-spi2-core python3-pyatspi
  # The Python module, its tests (a Dask scheduler and workers) and its pictures.
  python3-dev python3-pybind11 pybind11-dev python3-numpy python3-distributed python3-pandas python3-matplotlib
  # The Debian package: man pages, icons, and Debian's own checkers of what it installs.
  dpkg-dev scdoc librsvg2-bin lintian desktop-file-utils appstream groff man-db
  bash-completion zsh fish
  # The core on other processors: ARM64 under qemu-user, WebAssembly under node, GoogleTest's
  # sources to build it for each.
  googletest g++-aarch64-linux-gnu qemu-user-static emscripten nodejs
  # The page: built with emscripten and node (the npm packages come from
  # web/package-lock.json), tested in chromium headless.
  chromium curl
  # Lossy files for the page's tests, made at test time: Ogg Vorbis, Ogg Opus, MP3.
  vorbis-tools opus-tools lame
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# harmonics-cli for ARM64 links Debian's arm64 libsndfile and libmpg123, which
# scripts/test_cli_arm64.sh downloads and unpacks into its build folder (none
# is installed): apt only has to know the architecture.
arm64_known=true
dpkg --print-foreign-architectures | grep -qx arm64 || arm64_known=false
[ ${#missing[@]} -eq 0 ] && $arm64_known && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$arm64_known || $sudo dpkg --add-architecture arm64
$sudo apt-get update -qq
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
# With recommends: Qt's platform plugins and the X tools expect their usual companions.
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
