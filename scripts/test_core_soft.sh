#!/usr/bin/env bash
# The whole core built on the software extended type (as on a machine without
# an x87), run over the analysis suites on x86-64, where their transcription
# computes on the x87 itself: every table, rebuild and sweep must have the
# hardware's bits.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-core-soft
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DHARMONICS_CORE_ONLY=ON -DHARMONICS_EXTENDED=soft \
  -DHARMONICS_WERROR=ON "${launcher[@]}" >/dev/null
cmake --build "$build" -j2
ctest --test-dir "$build" --output-on-failure -j2
