#!/usr/bin/env bash
# The core and its tests cross-built for ARM64 (no x87 there: the software
# extended type) and run under qemu-user: the same results as on x86-64.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-core-arm64
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DCMAKE_BUILD_TYPE=Release \
  -DHARMONICS_CORE_ONLY=ON -DHARMONICS_WERROR=ON "${launcher[@]}" >/dev/null
cmake --build "$build" -j2
ctest --test-dir "$build" --output-on-failure -j2
